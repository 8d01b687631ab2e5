/*
 * Runs the backups and restore commands on a scratch database and checks exit code, output and
 * what is left on disk. Before each test, init() builds a database, makes two copies of it at
 * fixed times and adds a garbage file under a copy's name, keeping content dumps from two moments.
 * The restore rows then expect either the older dump in the database, or the newer one with the
 * folder of copies unchanged. This process closes its own connection before the command runs, so
 * the two share nothing but the files.
 */
#include "contentdump.h"
#include "schemefixture.h"
#include "clirun.h"
#include "testfolder.h"

#include "core/store/contentdatabase.h"
#include "core/store/databasebackup.h"
#include "core/store/sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

// kvizmara-cli backups and restore as a script runs them: what is listed, exit codes, the reason
// on standard error, and a database that a refused restore leaves exactly as it was.
class TestBackupCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void backupsListsTheCopiesNewestFirst();
    void restore_data();
    void restore();

private:
    using Run = CliRun;
    Run cli(const QStringList &args) const;
    QString backups() const { return DatabaseBackup::folderOf(m_folder->databasePath()); }

    std::unique_ptr<TestFolder> m_folder;
    // The content in the copy of 10:15, and in the database now.
    QStringList m_copied;
    QStringList m_current;
};

void TestBackupCli::init()
{
    // Qt Test calls init() before each data row too, so a row that restores cannot change the
    // starting point of the next.
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    ContentDatabase::openOrCreate(m_folder->databasePath());
    {
        // The inner block ends the life of the db handle before close() is called; Qt complains
        // when a connection is removed while a handle to it is still around.
        const QSqlDatabase db = ContentDatabase::connection();
        QDateTime when(QDate(2026, 12, 17), QTime(10, 15, 0));
        // The clock captures when by reference, so moving when by 60 seconds before the second
        // make() moves the copy's time: 10:15:00 gives database-17122026_101500.abs, then 10:16:00
        // gives database-17122026_101600.abs.
        DatabaseBackup copies(db, [&when] { return when; });
        m_copied = contentDump(db);
        copies.make();
        // Lets the listing tell the copies apart by content: 6 answers in the first, 0 in the
        // second.
        Sql::exec(db, QStringLiteral("delete from answers"));
        when = when.addSecs(60);
        copies.make();
        // One more change after the last copy; m_current is the database as it stands now and is
        // taken from neither copy.
        Sql::exec(db, QStringLiteral("delete from groups where iGroupID = 200"));
        m_current = contentDump(db);
    }
    ContentDatabase::close();

    // The name carries a readable time, 01.01.2026 00:00:00, but 4096 bytes of x are no SQLite
    // database. The list must show it as damaged and restore must refuse it.
    QFile garbage(QDir(backups()).filePath("database-01012026_000000.abs"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
}

TestBackupCli::Run TestBackupCli::cli(const QStringList &args) const
{
    // The number of copies kept is the scratch folder's default, never the user's own setting.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", m_folder->file("config"));
    return runKvizmaraCli(args, environment);
}

void TestBackupCli::backupsListsTheCopiesNewestFirst()
{
    const Run run = cli({"backups", "--db", m_folder->databasePath()});
    QCOMPARE(run.code, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Two real copies and the garbage file: a damaged copy keeps its line instead of being left
    // out, and the time in its name, not the moment it was written, puts it last.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("database-17122026_101600.abs\t17.12.2026 10:16:00\t"
                                         "мотиваций 2, целей 3, групп 4, вопросов 7, ответов 0"));
    QCOMPARE(lines.at(1), QStringLiteral("database-17122026_101500.abs\t17.12.2026 10:15:00\t"
                                         "мотиваций 2, целей 3, групп 4, вопросов 7, ответов 6"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("database-01012026_000000.abs\t01.01.2026 00:00:00\tповреждена")),
             qPrintable(lines.at(2)));

    // A database without copies: nothing to list is no failure.
    TestFolder other;
    other.makeDatabase();
    const Run none = cli({"backups", "--db", other.databasePath()});
    QCOMPARE(none.code, 0);
    QCOMPARE(none.out, QString());
}

void TestBackupCli::restore_data()
{
    // "%backups%" and "%folder%" stand for the folder of copies and the database's folder.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // A fragment that standard error must contain, after a successful restore as well as after a
    // refusal.
    QTest::addColumn<QString>("said");

    QTest::newRow("by name") << QStringList{"--yes", "database-17122026_101500.abs"} << 0
                             << "восстановлена из копии database-17122026_101500.abs";
    QTest::newRow("by path") << QStringList{"--yes", "%backups%/database-17122026_101500.abs"} << 0
                             << "восстановлена из копии database-17122026_101500.abs";
    QTest::newRow("not confirmed") << QStringList{"database-17122026_101500.abs"} << 1 << "— нет";
    QTest::newRow("damaged") << QStringList{"--yes", "database-01012026_000000.abs"} << 1 << "повреждена";
    // The live database exists and is sound enough to open, so this row is about where the file
    // lies, not about a missing file.
    QTest::newRow("not a copy of this database") << QStringList{"--yes", "%folder%/database.abs"} << 1
                                                 << "не из папки резервных копий";
    QTest::newRow("no such copy") << QStringList{"--yes", "database-02012026_000000.abs"} << 1 << "нет файла";
}

void TestBackupCli::restore()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, said);
    // Placeholders are filled in here because Qt Test calls the _data function before init() has
    // made this row's folder.
    args.replaceInStrings("%backups%", backups());
    args.replaceInStrings("%folder%", m_folder->path());
    // The garbage file counts too, so there are 3 names. Sorting by name makes the lists before
    // and after directly comparable.
    const QStringList copiesBefore = QDir(backups()).entryList(QDir::Files, QDir::Name);

    const Run run = cli(QStringList{"restore", "--db", m_folder->databasePath()} + args);

    QVERIFY2(run.code == code, qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    const QStringList copiesAfter = QDir(backups()).entryList(QDir::Files, QDir::Name);
    // A refusal must also leave no extra copy behind, so the request has to be turned down before
    // the current content is saved.
    if (code != 0) {
        QCOMPARE(contentDumpOfFile(m_folder->databasePath()), m_current);
        QCOMPARE(copiesAfter, copiesBefore);
        return;
    }
    QCOMPARE(contentDumpOfFile(m_folder->databasePath()), m_copied);
    // The replaced content went into a new copy first.
    QCOMPARE(copiesAfter.size(), copiesBefore.size() + 1);
    // The new copy is named after the time of the run, which the test cannot know; taking the 3
    // old names from the 4 now present leaves it.
    QStringList made = copiesAfter;
    for (const QString &name : copiesBefore)
        made.removeOne(name);
    QCOMPARE(made.size(), 1);
    QCOMPARE(contentDumpOfFile(QDir(backups()).filePath(made.first())), m_current);
}

QTEST_GUILESS_MAIN(TestBackupCli)
#include "tst_backupcli.moc"
