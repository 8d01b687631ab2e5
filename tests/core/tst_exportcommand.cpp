/*
 * Runs the export command with scripted dialog answers, scripted prompts and a fixed clock, and
 * checks what it asks, which file it writes and in what state it leaves the main window. Each case
 * builds its command through command(), so the settings, prompts and export folder of the current
 * fixture can be inspected after the run. Answers have to be queued before the run, and an unused
 * one fails the case in cleanup(). The document's own contents matter here only where the command
 * influences them.
 */
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/exportstamp.h"

#include "controllerfixture.h"
#include "schemefixture.h"
#include "core/editor/tmotivationcontroller.h"
#include "scripteddialogs.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "testfolder.h"

#include <QtTest>

// The export command around the document writer: the dialog and its check box, the dated name,
// the refusal of an empty test, and the window given back whatever happens.
class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every row of a data table, not just once per function, so no row
    // sees the database or settings of another.
    void init();
    void cleanup();

    void stampNames_data();
    void stampNames();
    void stampNamesThatAreNoDate_data();
    void stampNamesThatAreNoDate();

    void dialogDecidesAndItsBoxIsKept_data();
    void dialogDecidesAndItsBoxIsKept();
    void emptyTestIsRefused();
    void reportModeAsksNothing();
    void exportWithoutDialogWritesNothing();
    void failureGivesTheWindowBack();
    void missingExportFolderIsMade();
    void editsAPageHoldsAreStoredBeforeWriting();
    void publishingFollowsTheCheckBox_data();
    void publishingFollowsTheCheckBox();
    void withoutServerNothingPublishes();
    void publicationSpeaksAfterTheExportWindowIsGone();

private:
    // Owns the folder, prompts and controller that the raw pointers below refer to; those are
    // valid only from init() to cleanup().
    std::unique_ptr<ControllerFixture> m_fixture;
    TestFolder *m_folder = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    TMotivationController *m_c = nullptr;
    std::unique_ptr<ExportDialogScript> m_dialog;
    ExportSettings m_settings;
    // Static, so that its address can be handed to the command as the clock. An export made here
    // is named 05032027_0907.xml.
    static QDateTime fixedTime() { return QDateTime(QDate(2027, 3, 5), QTime(9, 7)); }
    // Changes the database behind the controller's back: it holds no statement open between calls.
    void change(const QString &script) { TestFolder::exec(m_folder->databasePath(), script); }
    // Gives a new command for every call. A case that sets a publisher or reads published()
    // afterwards has to keep the returned object instead of using run().
    ExportCommand command()
    {
        return ExportCommand(*m_c, *m_prompts, m_folder->file("export"), m_settings, &fixedTime);
    }
    QString run(ExportCommand::Mode mode) { return command().run(mode, m_dialog->editor()); }
};

void TestExportCommand::init()
{
    m_fixture = std::make_unique<ControllerFixture>(QString::fromUtf8(SchemeFixture::Script));
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
    m_dialog = std::make_unique<ExportDialogScript>();
    // Put back to the defaults because a run can write the check box into this object.
    m_settings = ExportSettings();
    m_settings.FTPServer = QStringLiteral("127.0.0.1:2121");
}

void TestExportCommand::cleanup()
{
    // An answer the test queued for a dialog that never came fails the test here.
    m_dialog.reset();
    m_fixture.reset();
}

// The name is day, month, four-digit year, underscore, hour and minute, padded with zeros: 5 March
// 2027 at 9:07 gives 05032027_0907.xml. Seconds do not appear, so the table holds whole minutes,
// which survive the way back.
void TestExportCommand::stampNames_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");
    QTest::newRow("morning") << QDateTime(QDate(2027, 3, 5), QTime(9, 7)) << "05032027_0907.xml";
    QTest::newRow("last minute of the year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << "31122026_2359.xml";
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << "01012027_0000.xml";
}

void TestExportCommand::stampNames()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, name);
    QCOMPARE(ExportStamp::fileName(when), name);
    QCOMPARE(ExportStamp::ExportStampToDateTime(name), when);
}

// The names of 10 and 13 characters quietly give an invalid date-time; those of the full 17
// characters whose fields are no date or time throw.
void TestExportCommand::stampNamesThatAreNoDate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throws");  // false: the "no stamp" value
    QTest::newRow("other length") << "report.xml" << false;
    QTest::newRow("stamp without extension") << "05032027_0907" << false;
    QTest::newRow("letters in a field") << "0503202x_0907.xml" << true;
    QTest::newRow("no such day") << "31022027_0907.xml" << true;
    QTest::newRow("no such hour") << "05032027_2507.xml" << true;
}

void TestExportCommand::stampNamesThatAreNoDate()
{
    QFETCH(QString, name);
    QFETCH(bool, throws);
    if (throws)
        QVERIFY_THROWS_EXCEPTION(OperationError, ExportStamp::ExportStampToDateTime(name));
    else
        QVERIFY(!ExportStamp::ExportStampToDateTime(name).isValid());
}

void TestExportCommand::dialogDecidesAndItsBoxIsKept_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("box");
    QTest::newRow("export, box cleared") << true << false;
    QTest::newRow("cancel, box cleared") << false << false;
    QTest::newRow("cancel, box set") << false << true;
}

void TestExportCommand::dialogDecidesAndItsBoxIsKept()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, box);
    // The opposite of the answer, so that a stored box can be told from a setting nobody touched.
    // The dialog must be opened with this earlier value, and the answer is kept on cancel as well.
    m_settings.PutToFTP = !box;
    m_dialog->answer(confirmed, box);
    QString path;
    try {
        path = run(ExportCommand::Mode::Export);
    } catch (const OperationError &) {
        // The writer's own failures are its tests' business; here only the command counts.
    }
    QCOMPARE(m_settings.PutToFTP, box);
    QCOMPARE(m_dialog->asked, QStringList{QString(QStringLiteral("exportdialog|%1|")).arg(box ? 0 : 1)});
    if (!confirmed) {
        QVERIFY(path.isEmpty());
        QVERIFY(m_prompts->progress.isEmpty());
    } else {
        // 2 motivations, 3 targets, 4 groups: 2 + 2·M + 2·M·T + 2·M·T·G.
        QCOMPARE(m_prompts->progress.value(0), QString("start|Экспорт данных|%1").arg(2 + 4 + 12 + 48));
    }
    QVERIFY(m_prompts->mainWindowEnabled);
}

void TestExportCommand::emptyTestIsRefused()
{
    change("delete from motivations");
    QVERIFY(run(ExportCommand::Mode::Report).isEmpty());
    QCOMPARE(m_prompts->asked, QStringList{"information|Квизмара|Нет данных для экспорта!"});
    QVERIFY(m_prompts->progress.isEmpty());
    // QDir::isEmpty() is also true of a folder that does not exist, so this holds whether or not
    // the command made one.
    QVERIFY(QDir(m_folder->file("export")).isEmpty());
}

void TestExportCommand::reportModeAsksNothing()
{
    try {
        run(ExportCommand::Mode::Report);
    } catch (const OperationError &) {
    }
    QVERIFY(m_dialog->asked.isEmpty());
    QVERIFY(!m_prompts->progress.isEmpty());
}

void TestExportCommand::exportWithoutDialogWritesNothing()
{
    m_settings.PutToFTP = true;
    // With no dialog to ask, an export ends like a cancelled one: empty path, no progress, setting
    // unchanged.
    QVERIFY(command().run(ExportCommand::Mode::Export, ExportDialogEditor()).isEmpty());
    QVERIFY(m_settings.PutToFTP);
    QVERIFY(m_prompts->progress.isEmpty());
    QVERIFY(QDir(m_folder->file(QStringLiteral("export"))).isEmpty());
}

void TestExportCommand::failureGivesTheWindowBack()
{
    // A failing statement while the document is written (the answers table is gone).
    change("drop table answers");
    QVERIFY_THROWS_EXCEPTION(OperationError, run(ExportCommand::Mode::Report));
    QVERIFY(m_prompts->mainWindowEnabled);
    // value() gives an empty string for an index out of range, so a run without any progress fails
    // the comparison instead of reading outside the list.
    QCOMPARE(m_prompts->progress.value(m_prompts->progress.size() - 1), QString("done"));
    QVERIFY(!QFile::exists(m_folder->file("export/05032027_0907.xml")));
}

void TestExportCommand::missingExportFolderIsMade()
{
    // Shows that the fixture does not make the folder, so its presence below is the command's
    // doing.
    QVERIFY(!QDir(m_folder->file("export")).exists());
    QString path;
    try {
        path = run(ExportCommand::Mode::Report);
    } catch (const OperationError &) {
    }
    QVERIFY(QDir(m_folder->file("export")).exists());
    if (!path.isEmpty()) {
        QCOMPARE(path, m_folder->file("export/05032027_0907.xml"));
        QVERIFY(QFile::exists(path));
    }
}

void TestExportCommand::editsAPageHoldsAreStoredBeforeWriting()
{
    // The group page still holds a title typed but not stored: the document carries it.
    int stored = 0;
    // The command has to call this exactly once, and before it reads the database for the
    // document; otherwise the new title would be missing from the file.
    m_c->setPageEdits([&] {
        ++stored;
        m_c->UpdateNodeText(3, 100, QStringLiteral("Набранное"));
    });
    const QString path = run(ExportCommand::Mode::Report);
    QCOMPARE(stored, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The title as windows-1251 bytes, since the file is not UTF-8.
    QVERIFY(file.readAll().contains("custom_name=\"\xcd\xe0\xe1\xf0\xe0\xed\xed\xee\xe5\""));
}

void TestExportCommand::publishingFollowsTheCheckBox_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("publishes");
    QTest::newRow("export with the box set") << false << true << true;
    QTest::newRow("export with the box cleared") << false << false << false;
    QTest::newRow("report, box set") << true << true << false;
}

void TestExportCommand::publishingFollowsTheCheckBox()
{
    QFETCH(bool, report);
    QFETCH(bool, box);
    QFETCH(bool, publishes);
    m_settings.PutToFTP = box;
    // Only an export asks; an answer queued for a report would stay unused and fail in cleanup().
    if (!report)
        m_dialog->answer(true, box);
    QStringList published;
    ExportCommand exporter = command();
    exporter.setPublisher([&](const QString &path) {
        // The document is complete and the window still refuses input while it is published.
        published << path;
        // The result comes back through published(), so this one value proves both that the file
        // existed and that the window was still disabled.
        return QFile::exists(path) && !m_prompts->mainWindowEnabled;
    });
    const QString path = exporter.run(report ? ExportCommand::Mode::Report : ExportCommand::Mode::Export,
                                      m_dialog->editor());
    QCOMPARE(published, publishes ? QStringList{path} : QStringList{});
    QCOMPARE(exporter.published(), publishes);
    QVERIFY(m_prompts->mainWindowEnabled);
}

// A server name of blanks alone counts as none: the dialog is told so, the document is still
// written, and the publisher is not called.
void TestExportCommand::withoutServerNothingPublishes()
{
    // A first run: publishing is on by default, but no server has been set.
    m_settings.FTPServer = QStringLiteral("  ");
    m_settings.PutToFTP = true;
    m_dialog->answer(true, true);
    ExportCommand exporter = command();
    bool publisherCalled = false;
    exporter.setPublisher([&](const QString &) { return publisherCalled = true; });
    const QString path = exporter.run(ExportCommand::Mode::Export, m_dialog->editor());
    QVERIFY(QFile::exists(path));
    // The box is shown cleared and marked unavailable; the stored choice waits for a server.
    QCOMPARE(m_dialog->asked, QStringList{"exportdialog|0|нет сервера"});
    QVERIFY(!publisherCalled);
    QVERIFY(!exporter.published());
    QVERIFY(m_settings.PutToFTP);
}

void TestExportCommand::publicationSpeaksAfterTheExportWindowIsGone()
{
    m_settings.PutToFTP = true;
    m_dialog->answer(true, true);
    ExportCommand exporter = command();
    QStringList progressWhenPublishing;
    exporter.setPublisher([&](const QString &) {
        // Copies the list as it stands at this moment. Looking at it after the run would not show
        // whether "done" came before or after the publisher spoke.
        progressWhenPublishing = m_prompts->progress;
        m_prompts->error(QStringLiteral("Квизмара"), QStringLiteral("Подключение к фтп серверу невозможно."));
        return false;
    });
    exporter.run(ExportCommand::Mode::Export, m_dialog->editor());
    QVERIFY(!progressWhenPublishing.isEmpty());
    QCOMPARE(progressWhenPublishing.last(), QString("done"));
}

// The dialogs are scripted, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
