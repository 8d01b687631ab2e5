/*
 * Runs the copy, list, prune and restore code against a real SQLite file in a scratch folder.
 * Before each test a fresh database is built from a fixture script and opened as the shared
 * connection, and a settable clock goes back to a fixed time, so the names of copies can be
 * predicted. The tests change rows between copies and compare full content dumps, or raw bytes
 * where a file must stay untouched. Settings are tested both through a named file and through the
 * user's own location, which main() moves into a temporary folder before the application object
 * exists.
 */
#include "contentdump.h"
#include "schemefixture.h"
#include "testfolder.h"

#include "core/publish/exportsettingsstore.h"
#include "core/store/backuplist.h"
#include "core/store/backupsettings.h"
#include "core/store/contentdatabase.h"
#include "core/store/databasebackup.h"
#include "core/store/databaseerror.h"
#include "core/store/databaserestore.h"
#include "core/store/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Throws instead of using a test macro, because a macro would only return from this helper and let
// the test go on with a bad file. A short write counts as a failure too.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
}

// Every file of a folder with its bytes: what must stay as it was.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    // Keyed by name, so two snapshots compare equal whatever order the folder is listed in, and an
    // added or missing file shows as well as a changed one.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        files.insert(name, bytesOf(dir.filePath(name)));
    return files;
}

}

// What a failed comparison of counts prints.
char *toString(const BackupCounts &n)
{
    // Counts of 2, 3, 4, 7 and 6 print as "2 3 4 7 6". QTest::toString allocates the text, and the
    // comparison that asked for it frees it.
    return QTest::toString(QStringLiteral("%1 %2 %3 %4 %5").arg(n.motivations).arg(n.targets).arg(n.groups).arg(n.questions).arg(n.answers));
}

namespace {

// Copy names carry day, month, year and time, so this moment gives database-17122026_101500.abs.
const QDateTime Morning(QDate(2026, 12, 17), QTime(10, 15, 0));

}

// Copies of the database before wholesale changes: none lost however quick the next one, none
// changed by looking at it, and any sound one put back into the open database.
class TestBackups : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and again for each data
    // row, so no row sees the database or the copies of another.
    void init();
    void cleanup();

    void copiesWithinOneSecondKeepEveryState();
    void pruningKeepsTheNewestByStampThenNumber_data();
    void pruningKeepsTheNewestByStampThenNumber();
    void halfCopiesOfEarlierRunsAreRemoved();

    void listShowsWhatEachCopyHoldsAndLeavesItAsItWas();

    void restoreBringsTheCopyBackIntoTheOpenDatabase();
    void copyOfAnOlderVersionRestores();
    void refusedCopyLeavesEverythingAsItWas_data();
    void refusedCopyLeavesEverythingAsItWas();

    void keptCopiesSetting_data();
    void keptCopiesSetting();
    void wholesaleChangesKeepAsManyCopiesAsSet();

private:
    QSqlDatabase db() const { return ContentDatabase::connection(); }
    // The clock is read through m_now at the time of each call, so a test may move the time after
    // building the object. The lambda holds this, so the object must not outlive the test.
    DatabaseBackup backup(int kept = DatabaseBackup::Kept)
    {
        return DatabaseBackup(db(), [this] { return m_now; }, kept);
    }
    // Only works out the path. The folder need not exist until a copy is made, which is why some
    // tests create it first.
    QString folder() const { return DatabaseBackup::folderOf(m_folder->databasePath()); }

    std::unique_ptr<TestFolder> m_folder;
    QDateTime m_now;
};

void TestBackups::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    // db() hands out this connection, so everything that touches the database relies on this call
    // having run.
    ContentDatabase::openOrCreate(m_folder->databasePath());
    // Tests move the clock forward, so it is put back for each one.
    m_now = Morning;
}

void TestBackups::cleanup()
{
    // The connection goes first: the folder that holds its file is dropped right after.
    ContentDatabase::close();
    m_folder.reset();
}

void TestBackups::copiesWithinOneSecondKeepEveryState()
{
    DatabaseBackup copies = backup();
    QStringList names;
    QList<QStringList> states;
    for (int answer = 1; answer <= 3; ++answer) {
        // The state is recorded before the copy and the row deleted after it, so entry i is
        // exactly what copy i must hold.
        states << contentDump(db());
        names << QFileInfo(copies.make()).fileName();
        Sql::exec(db(), QStringLiteral("delete from answers where iAnswerID = :1"), Sql::args(answer));
    }
    // The clock stands still, so the name alone must keep the copies apart: the first takes the
    // plain stamp, the next ones -2 and -3.
    QCOMPARE(names, (QStringList{"database-17122026_101500.abs", "database-17122026_101500-2.abs",
                                 "database-17122026_101500-3.abs"}));
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(contentDumpOfFile(QDir(folder()).filePath(names.at(i))), states.at(i));
}

void TestBackups::pruningKeepsTheNewestByStampThenNumber_data()
{
    QTest::addColumn<int>("kept");
    // Seconds after the last second of 2026, one copy each.
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("left");

    // Compared as text, -9 would outrank -10 and -11, so the numbers must be compared as numbers.
    // Each make() also prunes to two, which frees the low numbers, yet the names still climb to
    // -11: numbering goes on from the copies that are left.
    QTest::newRow("ten and more within one second") << 2 << QList<int>(11, 0)
                                                    << QStringList{"database-31122026_235959-10.abs",
                                                                   "database-31122026_235959-11.abs"};
    // Three copies at 23:59:59 and one a second later: the later one has no number, but its stamp
    // decides. The number only ranks copies of one second, so -3 takes the second place.
    QTest::newRow("a later second beats a higher number")
        << 2 << QList<int>{0, 0, 0, 1}
        << QStringList{"database-01012027_000000.abs", "database-31122026_235959-3.abs"};
    // As text 01012027 sorts before 31122026, so this row fails if stamps are compared as strings
    // and not as dates.
    QTest::newRow("the turn of the year") << 2 << QList<int>{0, 1, 1}
                                          << QStringList{"database-01012027_000000-2.abs",
                                                         "database-01012027_000000.abs"};
    // The copy just made holds what is about to be replaced, however old its clock says it is.
    QTest::newRow("a clock set back") << 2 << QList<int>{1, 1, 0}
                                      << QStringList{"database-01012027_000000-2.abs",
                                                     "database-31122026_235959.abs"};
    // A limit of 0 acts as 1. Both copies share a second, so the one left is -2, the one just
    // made.
    QTest::newRow("never fewer than one") << 0 << QList<int>{0, 0}
                                          << QStringList{"database-31122026_235959-2.abs"};
}

void TestBackups::pruningKeepsTheNewestByStampThenNumber()
{
    QFETCH(int, kept);
    QFETCH(QList<int>, seconds);
    QFETCH(QStringList, left);
    // Names close to a copy's but not one: no stamp, or a number with a leading zero. They must be
    // neither deleted nor counted towards the limit.
    const QStringList foreign{"notes.txt", "database-copy.abs", "database-31122026_235959-02.abs"};
    QVERIFY(QDir().mkpath(folder()));
    for (const QString &name : foreign)
        writeBytes(QDir(folder()).filePath(name), "not a copy");

    DatabaseBackup copies = backup(kept);
    for (const int second : seconds) {
        // An offset of 0 stays at 23:59:59 on 31 December 2026, and 1 gives midnight on 1 January
        // 2027.
        m_now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)).addSecs(second);
        copies.make();
    }
    QStringList expected = left + foreign;
    // The folder is listed by name, so the expected names need the same order.
    expected.sort();
    QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name), expected);
}

void TestBackups::halfCopiesOfEarlierRunsAreRemoved()
{
    QVERIFY(QDir().mkpath(folder()));
    const QDir copies(folder());
    const QString earlier = copies.filePath("database-01012026_000000.abs.part");
    // A copy this process is still writing, under the very name the next copy would take.
    const QString live = copies.filePath("database-17122026_101500.abs.part");
    // Ends like a half copy, but what precedes .part is not a copy's name.
    const QString foreign = copies.filePath("notes.abs.part");
    for (const QString &path : {earlier, live, foreign})
        writeBytes(path, "half");
    // Both are made an hour old while the live one keeps its fresh time. So age alone separates
    // earlier from live, and the name alone separates earlier from foreign.
    for (const QString &path : {earlier, foreign}) {
        QFile file(path);
        // Setting a file time needs an open file, and this mode keeps the bytes already there.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    const QString made = backup().make();

    // The half copy being written holds the plain name, so the new copy has to step aside to -2.
    QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("database-17122026_101500-2.abs"));
    QCOMPARE(copies.entryList({"*.part"}, QDir::Files, QDir::Name),
             (QStringList{"database-17122026_101500.abs.part", "notes.abs.part"}));
    QCOMPARE(bytesOf(live), QByteArray("half"));
    QCOMPARE(contentDumpOfFile(made), contentDump(db()));
}

void TestBackups::listShowsWhatEachCopyHoldsAndLeavesItAsItWas()
{
    DatabaseBackup copies = backup();
    const QString full = copies.make();
    // With all the answers and one question gone, the later copies must count 6 questions and 0
    // answers where the first has 7 and 6.
    Sql::exec(db(), QStringLiteral("delete from answers"));
    Sql::exec(db(), QStringLiteral("delete from questions where iQuestionID = 2000"));
    m_now = Morning.addSecs(60);
    copies.make();
    copies.make();

    const QDir dir(folder());
    // Four bad copies follow, each with a proper name: noise, half of a sound copy, a database
    // with other tables, and an empty file. SQLite opens an empty file as an empty database, so
    // opening without an error proves nothing.
    writeBytes(dir.filePath("database-01012026_000000.abs"), QByteArray(4096, 'x'));
    const QByteArray whole = bytesOf(full);
    writeBytes(dir.filePath("database-02012026_000000.abs"), whole.left(whole.size() / 2));
    TestFolder::exec(dir.filePath("database-03012026_000000.abs"), "create table notes (text TEXT)");
    writeBytes(dir.filePath("database-04012026_000000.abs"), QByteArray());
    writeBytes(dir.filePath("notes.txt"), "not a copy");
    // Taken with the names, so a journal or other side file left by the listing would show up too.
    const QMap<QString, QByteArray> before = filesOf(folder());
    QStringList connections = QSqlDatabase::connectionNames();
    connections.sort();

    const QList<BackupCopy> list = BackupList::ofDatabase(m_folder->databasePath());

    QStringList names;
    for (const BackupCopy &copy : list) {
        names << copy.fileName;
        QCOMPARE(copy.path, dir.filePath(copy.fileName));
        QCOMPARE(copy.size, QFileInfo(copy.path).size());
        // The bad copies are dated the 1st to the 4th and the sound ones the 17th, so the prefix
        // "database-0" picks out exactly the bad ones.
        QCOMPARE(copy.damaged(), copy.fileName.startsWith("database-0"));
    }
    // Newest first, and within one second the higher number first. Bad copies keep their place by
    // the stamp in their name, and notes.txt is not listed.
    QCOMPARE(names, (QStringList{"database-17122026_101600-2.abs", "database-17122026_101600.abs",
                                 "database-17122026_101500.abs", "database-04012026_000000.abs",
                                 "database-03012026_000000.abs", "database-02012026_000000.abs",
                                 "database-01012026_000000.abs"}));
    QCOMPARE(list.at(0).stamp, Morning.addSecs(60));
    QCOMPARE(list.at(1).counts, (BackupCounts{2, 3, 4, 6, 0}));
    QCOMPARE(list.at(2).counts, (BackupCounts{2, 3, 4, 7, 6}));
    QVERIFY2(list.at(4).problem.contains("нет таблиц теста"), qPrintable(list.at(4).problem));
    QCOMPARE(list.at(6).counts, BackupCounts{});

    QCOMPARE(filesOf(folder()), before);
    // A connection opened to look into a copy and not removed again would appear here.
    QStringList connectionsAfter = QSqlDatabase::connectionNames();
    connectionsAfter.sort();
    QCOMPARE(connectionsAfter, connections);
}

void TestBackups::restoreBringsTheCopyBackIntoTheOpenDatabase()
{
    // A sequence ahead of the rows: the copy's keys must go on from there, not from the rows.
    Sql::exec(db(), QStringLiteral("insert into motivations (vcMotivationName) values ('gone')"));
    // The fixture has two motivations, so 'gone' takes key 3. Deleting the row leaves the sequence
    // at 3, and the copy carries that along.
    Sql::exec(db(), QStringLiteral("delete from motivations where vcMotivationName = 'gone'"));
    const QStringList copied = contentDump(db());
    const QString copy = backup().make();
    const QByteArray copyBytes = bytesOf(copy);

    // Rows are deleted, changed and added in several tables, so a restore that only fills gaps or
    // only overwrites would not pass.
    Sql::exec(db(), QStringLiteral("delete from questions where iGroupID = 100"));
    Sql::exec(db(), QStringLiteral("update targets set vcTargetText = 'changed'"));
    Sql::exec(db(), QStringLiteral("insert into scales (vcScaleName) values ('new')"));
    Sql::exec(db(), QStringLiteral("insert into motivations (vcMotivationName) values ('replaced')"));
    const QStringList replaced = contentDump(db());

    // One second on, so the copy made by the restore gets a name of its own.
    m_now = Morning.addSecs(1);
    // Returns the path of the copy it makes of the content it is about to replace.
    const QString before = DatabaseRestore(db(), [this] { return m_now; }).restore(copy);

    QCOMPARE(contentDump(db()), copied);
    QCOMPARE(QFileInfo(before).fileName(), QStringLiteral("database-17122026_101501.abs"));
    QCOMPARE(contentDumpOfFile(before), replaced);
    QCOMPARE(bytesOf(copy), copyBytes);
    // The connection goes on as before, and so do the keys.
    Sql::exec(db(), QStringLiteral("insert into motivations (vcMotivationName) values ('next')"));
    // Key 4 follows the copy's sequence of 3. Going by the rows would give 3, and keeping the
    // sequence of the replaced content, where 'replaced' had taken 4, would give 5.
    QCOMPARE(Sql::scalar(db(), QStringLiteral("select iMotivationID from motivations where vcMotivationName = 'next'")).toInt(), 4);
}

void TestBackups::copyOfAnOlderVersionRestores()
{
    DatabaseBackup copies = backup();
    const QString copy = copies.make();
    // What the same content reads like once an older file is migrated: the later columns empty.
    const QString expected = copies.make();
    // Turns the first copy into an older file: four columns dropped and the version set to 0.
    TestFolder::exec(copy, "alter table groups drop column vcGroupCaption; alter table groups drop column iCommunity;"
                           "alter table answers drop column iOrder; alter table questions drop column iCommunity;"
                           "update sys set vcValue = '0' where vcParam = 'dbver'");
    TestFolder::exec(expected, "update groups set vcGroupCaption = NULL, iCommunity = NULL; update answers set iOrder = NULL;"
                               "update questions set iCommunity = NULL");
    // Makes the open database differ from the copy, so a restore that does nothing would be
    // noticed.
    Sql::exec(db(), QStringLiteral("delete from groups"));

    DatabaseRestore(db(), [this] { return m_now; }).restore(copy);

    QCOMPARE(contentDump(db()), contentDumpOfFile(expected));
    // The copy said 0, so the restored content must also have been brought up to version 3.
    QCOMPARE(Sql::scalar(db(), QStringLiteral("select vcValue from sys where vcParam = 'dbver'")).toString(), QStringLiteral("3"));
}

void TestBackups::refusedCopyLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("garbage bytes") << "garbage" << "повреждена";
    QTest::newRow("cut in half") << "truncated" << "повреждена";
    QTest::newRow("no tables of the test") << "foreign" << "нет таблиц теста";
    QTest::newRow("outside the folder of copies") << "elsewhere" << "не из папки резервных копий";
    QTest::newRow("no copy's name") << "renamed" << "не имя резервной копии";
    QTest::newRow("no such file") << "missing" << "нет файла";
}

void TestBackups::refusedCopyLeavesEverythingAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString sound = backup().make();
    const QDir dir(folder());
    // The kind "missing" matches no branch below, so this path then names a file that does not
    // exist.
    QString path = dir.filePath("database-01012026_000000.abs");
    if (kind == "garbage") {
        writeBytes(path, QByteArray(8192, '\x5a'));
    } else if (kind == "truncated") {
        const QByteArray whole = bytesOf(sound);
        writeBytes(path, whole.left(whole.size() / 2));
    } else if (kind == "foreign") {
        TestFolder::exec(path, "create table notes (text TEXT); insert into notes values ('x')");
    } else if (kind == "elsewhere") {
        // The content here and in the next branch is sound, so only the place or the name can be
        // the reason for refusing it.
        path = m_folder->file("database-01012026_000000.abs");
        QVERIFY(QFile::copy(sound, path));
    } else if (kind == "renamed") {
        path = dir.filePath("my copy.abs");
        QVERIFY(QFile::copy(sound, path));
    }
    // The sound copies still hold this target, so a restore that went through would change the
    // dump.
    Sql::exec(db(), QStringLiteral("delete from targets where iTargetID = 20"));
    const QStringList content = contentDump(db());
    const QMap<QString, QByteArray> files = filesOf(folder());

    try {
        // Five seconds on, a copy made before the refusal would get a new name and show up in the
        // comparison of files.
        DatabaseRestore(db(), [this] { return m_now.addSecs(5); }).restore(path);
        QFAIL("the copy was restored");
    } catch (const OperationError &error) {
        QVERIFY2(error.text().startsWith("Копия не восстановлена") && error.text().contains(reason),
                 qPrintable(error.text()));
    }
    QCOMPARE(contentDump(db()), content);
    QCOMPARE(filesOf(folder()), files);
}

void TestBackups::keptCopiesSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kept");
    // An empty string means the key is not written at all. Missing or unreadable values give 10,
    // while numbers below 1 are raised to 1.
    QTest::newRow("settings of an earlier version") << QString() << 10;
    QTest::newRow("a number") << "3" << 3;
    QTest::newRow("none") << "0" << 1;
    QTest::newRow("below none") << "-4" << 1;
    QTest::newRow("no number") << "много" << 10;
}

void TestBackups::keptCopiesSetting()
{
    QFETCH(QString, stored);
    QFETCH(int, kept);
    const QString file = m_folder->file("settings.ini");
    {
        // The inner scope ends this object, which writes its values to disk before the store reads
        // the file.
        QSettings raw(file, QSettings::IniFormat);
        raw.setValue("Export/FTPServer", "example.org");
        if (!stored.isEmpty())
            raw.setValue("Export/KeptCopies", stored);
    }
    const ExportSettingsStore store(file);
    ExportSettings settings = store.load();
    QCOMPARE(settings.KeptCopies, kept);
    // The settings window and the copies read the value by different routes, and both must apply
    // the same limits.
    QCOMPARE(BackupSettings::keptCopies(file), kept);

    // What the settings window saves is what the copies are kept by.
    settings.KeptCopies = kept + 1;
    store.save(settings);
    QCOMPARE(BackupSettings::keptCopies(file), kept + 1);
    QCOMPARE(store.load(), settings);
}

void TestBackups::wholesaleChangesKeepAsManyCopiesAsSet()
{
    // The user's own settings lie in the scratch folder main() gave this test.
    ExportSettings settings;
    settings.KeptCopies = 2;
    ExportSettingsStore().save(settings);

    QString last;
    // No limit and no clock is passed in, so the 2 must come from the saved settings. Four copies
    // leave two, the last one made at the head of the list.
    for (int i = 0; i < 4; ++i)
        last = DatabaseBackup::beforeWholesaleChange(db());

    const QList<BackupCopy> left = BackupList::ofDatabase(m_folder->databasePath());
    QCOMPARE(left.size(), 2);
    QCOMPARE(left.first().path, last);
}

int main(int argc, char *argv[])
{
    // Both variables must be set before the application object and any settings exist, or the test
    // would write into the real user's folders. The folder lasts for the whole run, so settings
    // saved there by one test are still there for the next.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    TestBackups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backups.moc"
