/*
 * Runs the restore command against a database file and plays the person with scripted answers.
 * Before each test a fixture is built, its views loaded and the history installed; the tests then
 * make a copy where they need one, change the database and call run with a callback that stands
 * for the list of copies. Content dumps taken before and after show whether the file changed, and
 * the prompts recorded by the fixture show what the person was told.
 */
#include "controllerfixture.h"
#include "contentdump.h"
#include "schemefixture.h"

#include "core/store/databasebackup.h"
#include "core/workspace/restorefromcopy.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

// "Восстановить из копии…" as the editor runs it: the person chooses from the list, confirms,
// and the open editor shows the copy's content with nothing left to undo.
class TestRestoreFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chosenCopyReplacesTheContentAndTheViewsFollow();
    void nothingHappensUnlessChosenAndConfirmed_data();
    void nothingHappensUnlessChosenAndConfirmed();
    void damagedCopyIsRefused();
    void withoutCopiesTheAuthorIsTold();

private:
    // Empty outside init and cleanup, so c() and the folder helpers may be used only inside a
    // test.
    std::unique_ptr<ControllerFixture> m_fixture;
    TMotivationController &c() { return m_fixture->controller(); }
    QString folderOfCopies() const { return DatabaseBackup::folderOf(m_fixture->db()); }
    QStringList copies() const { return QDir(folderOfCopies()).entryList({QStringLiteral("*.abs")}, QDir::Files); }
};

void TestRestoreFlow::init()
{
    m_fixture = std::make_unique<ControllerFixture>(QString::fromUtf8(SchemeFixture::Script));
    m_fixture->loadViews();
    c().undoLog().install();
}

void TestRestoreFlow::cleanup()
{
    // make_unique in init builds the new fixture before the assignment drops the old one, so
    // without this reset two would exist at once.
    m_fixture.reset();
}

void TestRestoreFlow::chosenCopyReplacesTheContentAndTheViewsFollow()
{
    const QStringList before = contentDumpOfFile(m_fixture->db());
    const int motivations = c().schemeTree().rowCount();
    DatabaseBackup(c().database()).make();

    // An edit after the copy, which the history could take back.
    {
        UndoLog::Step step(c().undoLog());
        c().InsertContentRow(1, QStringLiteral("После копии"), QString(), 0);
    }
    QCOMPARE(c().schemeTree().rowCount(), motivations + 1);
    QVERIFY(c().undoLog().canUndo());
    const QStringList edited = contentDumpOfFile(m_fixture->db());

    QStringList listed;
    m_fixture->prompts().confirmations << true;
    // The callback sees one copy, yet two files exist afterwards: the copy of the replaced content
    // is made only after the list was filled.
    QVERIFY(RestoreFromCopy::run(c(), m_fixture->prompts(), 10, [&listed](RestoreChoice &choice) {
        for (const BackupCopy &copy : choice.copies)
            listed << copy.fileName;
        choice.chosen = 0;
        return true;
    }));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(contentDumpOfFile(m_fixture->db()), before);
    QCOMPARE(c().schemeTree().rowCount(), motivations);
    QVERIFY(!c().undoLog().canUndo());
    QVERIFY(!c().undoLog().canRedo());
    // The content that was replaced is a copy of its own: the way back.
    QCOMPARE(copies().size(), 2);
    const QStringList newest = QDir(folderOfCopies()).entryList({QStringLiteral("*.abs")}, QDir::Files, QDir::Name);
    // Which of the two files is the newer is not relied on: one match with the edited dump is
    // enough.
    bool editedKept = false;
    for (const QString &name : newest)
        editedKept = editedKept || contentDumpOfFile(QDir(folderOfCopies()).filePath(name)) == edited;
    QVERIFY(editedKept);
    QVERIFY(m_fixture->prompts().ofKind("error").isEmpty());
    QCOMPARE(m_fixture->prompts().ofKind("information").size(), 1);
}

void TestRestoreFlow::nothingHappensUnlessChosenAndConfirmed_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("listConfirmed");
    QTest::addColumn<bool>("confirmed");
    // Each row spoils one condition and leaves the others good, so a restore that skips that check
    // shows up.
    QTest::newRow("list cancelled") << 0 << false << true;
    QTest::newRow("nothing chosen") << -1 << true << true;
    QTest::newRow("the question answered No") << 0 << true << false;
}

void TestRestoreFlow::nothingHappensUnlessChosenAndConfirmed()
{
    QFETCH(int, chosen);
    QFETCH(bool, listConfirmed);
    QFETCH(bool, confirmed);
    DatabaseBackup(c().database()).make();
    // Makes the database differ from the copy; otherwise a restore that wrongly ran would leave
    // the same dump and pass.
    TestFolder::exec(m_fixture->db(), "delete from answers");
    const QStringList now = contentDumpOfFile(m_fixture->db());
    m_fixture->prompts().confirmations << confirmed;
    QVERIFY(!RestoreFromCopy::run(c(), m_fixture->prompts(), 10, [&](RestoreChoice &choice) {
        choice.chosen = chosen;
        return listConfirmed;
    }));
    QCOMPARE(contentDumpOfFile(m_fixture->db()), now);
    QCOMPARE(copies().size(), 1);
}

void TestRestoreFlow::damagedCopyIsRefused()
{
    const QString path = DatabaseBackup(c().database()).make();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Shortened in place, the file keeps its name and so still appears in the list, marked as
    // damaged.
    file.resize(1024);
    file.close();
    const QStringList now = contentDumpOfFile(m_fixture->db());
    bool shownDamaged = false;
    QVERIFY(!RestoreFromCopy::run(c(), m_fixture->prompts(), 10, [&](RestoreChoice &choice) {
        shownDamaged = choice.copies.value(0).damaged();
        choice.chosen = 0;
        return true;
    }));
    QVERIFY(shownDamaged);
    QCOMPARE(m_fixture->prompts().ofKind("error").size(), 1);
    QCOMPARE(contentDumpOfFile(m_fixture->db()), now);
}

void TestRestoreFlow::withoutCopiesTheAuthorIsTold()
{
    bool asked = false;
    // The assignment is also the return value; the callback must not run at all when there is
    // nothing to list.
    QVERIFY(!RestoreFromCopy::run(c(), m_fixture->prompts(), 10, [&asked](RestoreChoice &) { return asked = true; }));
    QVERIFY(!asked);
    QCOMPARE(m_fixture->prompts().ofKind("information").size(), 1);
}

QTEST_GUILESS_MAIN(TestRestoreFlow)
#include "tst_restoreflow.moc"
