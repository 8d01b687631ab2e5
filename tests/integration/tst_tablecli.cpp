/*
 * Runs the table command and checks its usage errors, the CSV it writes, and what an import does
 * to a database. init() makes a new database from the shared script for each data row, and cli()
 * passes the arguments on as they are, so each test names its database with --db. CSV files are
 * compared byte for byte. Where an import must change nothing, a content dump taken before the run
 * is compared with one taken after, so that a half-done import would show.
 */
#include "contentdump.h"
#include "schemefixture.h"
#include "core/interchange/answertable.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaselock.h"
#include "clirun.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// kvizmara-cli table as a script runs it: the file it writes, what the import says and asks,
// exit codes, and a database that a refused or faulty import leaves as it was.
class TestTableCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void usage_data();
    void usage();
    void exportImportExportGivesTheSameFile();
    void importIntoAnotherTestMakesGroupsUnderTheNamedTarget();
    void refusedOrFaultyImportKeepsTheDatabase_data();
    void refusedOrFaultyImportKeepsTheDatabase();
    void importRespectsAnOpenEditor();

private:
    using Run = CliRun;
    Run cli(const QStringList &args);
    QString db() const { return m_folder->databasePath(); }
    QString file(const QString &name) const { return m_folder->file(name); }
    // Returns an empty array when the file cannot be opened, so two missing files would look
    // equal.
    QByteArray read(const QString &path);

    std::unique_ptr<TestFolder> m_folder;
};

void TestTableCli::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
}

TestTableCli::Run TestTableCli::cli(const QStringList &args)
{
    return runKvizmaraCli(args);
}

QByteArray TestTableCli::read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestTableCli::usage_data()
{
    // Only the row's faulty part is listed; the test adds a valid --db.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no action") << QStringList{"table"} << QStringLiteral("export or import");
    QTest::newRow("unknown action") << QStringList{"table", "print"} << QStringLiteral("print");
    QTest::newRow("export without --out") << QStringList{"table", "export"} << QStringLiteral("--out");
    // Export writes to --out and takes no file argument, so the second name is the surplus one
    // that the message has to give.
    QTest::newRow("export with a file") << QStringList{"table", "export", "--out", "a.csv", "b.csv"}
                                        << QStringLiteral("b.csv");
    QTest::newRow("import without a file") << QStringList{"table", "import", "--yes"}
                                           << QStringLiteral("the CSV file to read");
    QTest::newRow("import with --out") << QStringList{"table", "import", "--out", "x.csv", "a.csv"}
                                       << QStringLiteral("--out");
}

void TestTableCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    // The database option comes after the row's own arguments, so a mistake is found even when
    // options follow it.
    const Run run = cli(args + QStringList{"--db", db()});
    QCOMPARE(run.code, 2);
    // The first line alone is searched, so that text printed after the message cannot satisfy the
    // check.
    QVERIFY2(run.err.section(QLatin1Char('\n'), 0, 0).contains(problem), qPrintable(run.err));
}

void TestTableCli::exportImportExportGivesTheSameFile()
{
    // Puts a quote, a comma, a semicolon and a line break into one answer, the characters that
    // break a CSV cell unless it is quoted. char(59) is the semicolon and char(10) the line feed,
    // so the SQL text itself contains neither.
    TestFolder::exec(db(), "update answers set vcMale = 'с \"кавычками\", запятой' || char(59) || ' и' || char(10) || 'строкой' "
                           "where iAnswerID = 1");
    const Run first = cli({"table", "export", "--db", db(), "--out", file("a.csv")});
    QVERIFY2(first.code == 0, qPrintable(first.err));
    // --yes answers in advance the question whether the groups' questions may be replaced.
    const Run in = cli({"table", "import", "--db", db(), "--yes", file("a.csv")});
    QVERIFY2(in.code == 0, qPrintable(in.err));
    // The import tells what it changes, group by group.
    QVERIFY2(in.err.contains(QStringLiteral("2000 «G100»: вопросы заменяются: вопросов было 4, станет 4")),
             qPrintable(in.err));
    const Run second = cli({"table", "export", "--db", db(), "--out", file("b.csv")});
    QVERIFY2(second.code == 0, qPrintable(second.err));
    // Guards the next comparison, which two unreadable files would pass.
    QVERIFY(!read(file("a.csv")).isEmpty());
    QCOMPARE(read(file("b.csv")), read(file("a.csv")));
}

void TestTableCli::importIntoAnotherTestMakesGroupsUnderTheNamedTarget()
{
    QVERIFY(cli({"table", "export", "--db", db(), "--out", file("a.csv")}).code == 0);
    TestFolder other;
    // The targets are inserted without ids into new tables, so a gets 1 and b gets 2. The number 2
    // is what the check on iTargetID below expects.
    other.makeDatabase(QStringLiteral("insert into motivations (vcMotivationText, vcMotivationName) values ('M', 'm');"
                                      "insert into targets (iMotivationID, vcTargetText, vcTargetName) values (1, 'A', 'a');"
                                      "insert into targets (iMotivationID, vcTargetText, vcTargetName) values (1, 'B', 'b');"
                                      "insert into scales (vcScaleName) values ('S')"));
    // Shared by the three runs, which differ just in the --target added at the end.
    const QStringList import{"table", "import", "--db", other.databasePath(), "--yes", file("a.csv")};
    // Two targets and none named: nowhere to put the groups.
    const QStringList before = contentDumpOfFile(other.databasePath());
    const Run unnamed = cli(import);
    QCOMPARE(unnamed.code, 1);
    QVERIFY2(unnamed.err.contains(QStringLiteral("--target")), qPrintable(unnamed.err));
    QCOMPARE(contentDumpOfFile(other.databasePath()), before);
    // A name that no target has is refused too, and no target is created for it.
    const Run wrong = cli(import + QStringList{"--target", "c"});
    QCOMPARE(wrong.code, 1);
    QVERIFY2(wrong.err.contains(QStringLiteral("Нет цели с именем «c»")), qPrintable(wrong.err));

    const Run named = cli(import + QStringList{"--target", "b"});
    QVERIFY2(named.code == 0, qPrintable(named.err));
    // One distinct value means that at least one group was imported and that none went under a.
    QCOMPARE(TestFolder::rows(other.databasePath(), "select distinct iTargetID from groups"), QStringList{"2"});
    QVERIFY(cli({"table", "export", "--db", other.databasePath(), "--out", file("b.csv")}).code == 0);
    // The table comes out the same from a different database, so it must not carry anything
    // peculiar to the first one, such as the target's name.
    QCOMPARE(read(file("b.csv")), read(file("a.csv")));
}

void TestTableCli::refusedOrFaultyImportKeepsTheDatabase_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("message");
    // Taken from the tool's own table code, so the rows test the body and not the spelling of the
    // column names.
    const QByteArray header = AnswerTable::header().join(QLatin1Char(',')).toUtf8() + "\r\n";
    // The row itself is sound and has 11 cells. What stops the import is that --yes is missing and
    // nobody answers the question.
    QTest::newRow("not answered yes") << header + "2000,G,1,,q,,a,,,,\r\n" << false
                                      << QStringLiteral("Заменить вопросы этих групп строками таблицы? — нет");
    QTest::newRow("bad type") << header + "2000,G,1,,q,,a,,,,\r\n2000,G,2,какой-то,q,,a,,,,\r\n" << true
                              << QStringLiteral("Строка 3: неизвестный тип вопроса «какой-то»");
    QTest::newRow("wrong width") << header + "2000,G,1,,q,,a\r\n" << true << QStringLiteral("Строка 2: ячеек 7");
}

void TestTableCli::refusedOrFaultyImportKeepsTheDatabase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFile f(file("in.csv"));
    // Comparing the size also catches a write that stored just part of the bytes.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    // Taken before the tool starts, as the state that must come back unchanged.
    const QStringList before = contentDumpOfFile(db());
    QStringList args{"table", "import", "--db", db(), file("in.csv")};
    if (yes)
        args << "--yes";
    const Run run = cli(args);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(contentDumpOfFile(db()), before);
}

// The editor holds the lock while it has the database open (this process stands in for it): the
// import refuses with exit code 3, the export, which only reads, goes ahead.
void TestTableCli::importRespectsAnOpenEditor()
{
    // The file to import is made before the lock is taken, so a later refusal can only concern the
    // import.
    QVERIFY(cli({"table", "export", "--db", db(), "--out", file("a.csv")}).code == 0);
    DatabaseLock editor(db());
    QVERIFY(editor.acquire());
    const QStringList before = contentDumpOfFile(db());
    const Run run = cli({"table", "import", "--db", db(), "--yes", file("a.csv")});
    // A code of its own lets a script tell a busy database, where a later try may work, from
    // faulty input, which gives 1.
    QCOMPARE(run.code, 3);
    QVERIFY2(run.err.contains(QStringLiteral("открыта в редакторе")), qPrintable(run.err));
    QCOMPARE(contentDumpOfFile(db()), before);
    // The lock is still held at this point, so this shows that reading does not need it.
    const Run reading = cli({"table", "export", "--db", db(), "--out", file("b.csv")});
    QVERIFY2(reading.code == 0, qPrintable(reading.err));
    QCOMPARE(read(file("b.csv")), read(file("a.csv")));
}

QTEST_GUILESS_MAIN(TestTableCli)
#include "tst_tablecli.moc"
