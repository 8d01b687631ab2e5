/*
 * Runs the command-line program for usage, version, export, import and the lock that an open
 * editor holds, and checks exit codes, messages and the database afterwards. init() fills a new
 * scratch database for each data row, and dump() turns its content into one string, so a refused
 * or failed command is proved harmless by equal dumps before and after. The codes told apart are 0
 * for success, 1 for a command that failed or was declined, 2 for wrong arguments and 3 for a
 * database open in an editor. In the lock tests this process itself plays the editor.
 */
#include "schemefixture.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaselock.h"
#include "clirun.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// kvizmara-cli as a script would run it: exit codes, messages on standard error, and a database
// that a failed import leaves exactly as it was.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void usage_data();
    void usage();
    void versionIsPrinted_data();
    void versionIsPrinted();
    void qtComplaintsAreRussian();
    void exportNeedsAnExistingDatabaseWithContent();
    void exportThenImportRoundTrips();
    void importTellsWhatTheCheckFinds();
    void importRefusedOrFailedKeepsTheDatabase_data();
    void importRefusedOrFailedKeepsTheDatabase();
    void writingCommandsRespectAnOpenEditor_data();
    void writingCommandsRespectAnOpenEditor();
    void aLockFileLeftBehindBlocksNobody();

private:
    using Run = CliRun;
    Run cli(const QStringList &args);
    QString dump(const QString &db);

    std::unique_ptr<TestFolder> m_folder;
};

void TestCli::init()
{
    m_folder = std::make_unique<TestFolder>();
    // openOrCreate() is called for the tables it makes; the connection is closed again before the
    // script fills them, and no test starts with it open.
    ContentDatabase::openOrCreate(m_folder->databasePath());
    ContentDatabase::close();
    TestFolder::exec(m_folder->databasePath(), SchemeFixture::Script);
    // Exports tie the flow to the goal groups through the motivations' conditions.
    TestFolder::exec(m_folder->databasePath(), "update motivations set vcIfChecked = 'current_goal:' || vcMotivationName");
}

TestCli::Run TestCli::cli(const QStringList &args)
{
    return runKvizmaraCli(args);
}

QString TestCli::dump(const QString &db)
{
    // Rows are sorted by the first column, so equal content gives an equal string whatever order
    // SQLite returns it in. A change in a table that is not listed here would go unseen.
    QStringList all;
    for (const char *table : {"motivations", "targets", "groups", "questions", "answers", "scales", "interpretations",
                              "comparsions", "functions", "questiontypes"})
        all << TestFolder::rows(db, QString("select * from %1 order by 1").arg(table));
    return all.join('\n');
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // For a usage error: what the first line of standard error must name.
    QTest::addColumn<QString>("problem");
    // Rows with code 0 leave problem empty, since usage() looks at it for errors only.
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
    // Calling the program with nothing is an error, unlike asking for --help, though both show the
    // usage.
    QTest::newRow("nothing") << QStringList{} << 2 << QStringLiteral("no command");
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << QStringLiteral("frobnicate");
    QTest::newRow("unknown option") << QStringList{"export", "--fast"} << 2 << QStringLiteral("--fast");
    QTest::newRow("import without file") << QStringList{"import", "--yes"} << 2 << QStringLiteral("the document to read");
    QTest::newRow("option without value") << QStringList{"export", "--db"} << 2 << QStringLiteral("--db");
    QTest::newRow("export with a file") << QStringList{"export", "x.xml"} << 2 << QStringLiteral("x.xml");

    QTest::newRow("short help") << QStringList{"-h"} << 0 << QString();
    // A wrong option earlier on the line must not hide the request for help, so help is looked for
    // before errors are reported.
    QTest::newRow("help wins over a wrong option") << QStringList{"export", "--fast", "--help"} << 0 << QString();
    QTest::newRow("help before a command") << QStringList{"--help", "import"} << 0 << QString();
    // x.abs is the value of --db, which leaves frobnicate as the first free argument and so as the
    // command.
    QTest::newRow("unknown command after an option") << QStringList{"--db", "x.abs", "frobnicate"} << 2
                                                     << QStringLiteral("frobnicate");
    QTest::newRow("unknown short option") << QStringList{"export", "-x"} << 2 << QStringLiteral("-x");
    QTest::newRow("import with two files") << QStringList{"import", "--yes", "a.xml", "b.xml"} << 2
                                           << QStringLiteral("b.xml");
    QTest::newRow("import without anything") << QStringList{"import"} << 2 << QStringLiteral("the document to read");
    // Options belong to commands: --yes is known to import, yet export must turn it down, and the
    // next row tests the reverse with --out.
    QTest::newRow("export with the import's option") << QStringList{"export", "--yes"} << 2 << QStringLiteral("--yes");
    QTest::newRow("import with the export's option") << QStringList{"import", "--out", "x", "f.xml"} << 2
                                                     << QStringLiteral("--out");
    QTest::newRow("last option without value") << QStringList{"import", "f.xml", "--db"} << 2 << QStringLiteral("--db");
    // --yes takes no value, so --yes=1 is an error and does not count as a confirmation.
    QTest::newRow("value given to a switch") << QStringList{"import", "--yes=1", "f.xml"} << 2 << QStringLiteral("--yes");
    QTest::newRow("force on a command that only reads") << QStringList{"export", "--force"} << 2
                                                        << QStringLiteral("--force");
}

void TestCli::versionIsPrinted_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("alone") << QStringList{"--version"};
    // --version wins over the command: the output is the version line alone and no export takes
    // place.
    QTest::newRow("with a command") << QStringList{"export", "--version"};
}

void TestCli::versionIsPrinted()
{
    QFETCH(QStringList, args);
    const Run run = cli(args);
    QCOMPARE(run.code, 0);
    // The pattern covers the whole output, one line with two or three numbers, such as 1.2 or
    // 1.2.3, and a line break.
    QVERIFY2(QRegularExpression(QStringLiteral("^kvizmara-cli \\d+\\.\\d+(\\.\\d+)?\n$")).match(run.out).hasMatch(),
             qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, problem);
    const Run run = cli(args);
    QCOMPARE(run.code, code);
    // Help that was asked for goes to standard output, where it can be piped; after a wrong call
    // the usage goes to standard error and standard output stays empty.
    if (code == 0) {
        QVERIFY(run.out.contains("kvizmara-cli import [--db FILE] [--yes] [--force] FILE"));
        // Every command, option, default and exit code is in the usage.
        for (const char *line : {"kvizmara-cli export [--db FILE] [--out FILE]", "kvizmara-cli --help", "kvizmara-cli --version", "--out FILE",
                                 "ddmmyyyy_hhnn.xml", "--yes", "--db FILE", "database.abs", "exit code 1",
                                 "exit code 2", "exit code 3", "--force"})
            QVERIFY2(run.out.contains(QLatin1String(line)), line);
        QVERIFY(run.err.isEmpty());
    } else {
        QVERIFY(run.err.contains("Usage:"));
        QVERIFY(run.out.isEmpty());
        // Only the first line is searched for the problem. The usage that follows names options
        // such as --db and --out itself, so a search of the whole text could succeed with a wrong
        // message.
        const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(first.startsWith(QStringLiteral("kvizmara-cli: ")) && first.contains(problem), qPrintable(first));
    }
}

void TestCli::qtComplaintsAreRussian()
{
    // The parser's own complaint, in the language of the rest of the program.
    const Run run = cli({"export", "--db"});
    QCOMPARE(run.code, 2);
    // Only the beginning is compared, because the usage text follows the complaint.
    QVERIFY2(run.err.startsWith(QStringLiteral("kvizmara-cli: Отсутствует значение после «--db»")), qPrintable(run.err));
}

void TestCli::exportNeedsAnExistingDatabaseWithContent()
{
    // SQLite creates a missing file when it opens one for writing, so the test also makes sure
    // that a mistyped path leaves no empty none.abs behind.
    const Run missing = cli({"export", "--db", m_folder->file("none.abs"), "--out", m_folder->file("a.xml")});
    QCOMPARE(missing.code, 1);
    QVERIFY(!missing.err.isEmpty());
    QVERIFY(missing.err.contains("none.abs"));
    QVERIFY(!QFile::exists(m_folder->file("none.abs")));

    // Without motivations there is nothing to export, even though other tables still hold rows.
    TestFolder::exec(m_folder->databasePath(), "delete from motivations");
    const Run empty = cli({"export", "--db", m_folder->databasePath(), "--out", m_folder->file("a.xml")});
    QCOMPARE(empty.code, 1);
    QVERIFY(empty.err.contains("Нет данных для экспорта!"));
    // Both runs above were given a.xml, so this covers the missing database as well as the empty
    // one.
    QVERIFY(!QFile::exists(m_folder->file("a.xml")));
}

void TestCli::exportThenImportRoundTrips()
{
    // The way round is database, first.xml, a new database other.abs, second.xml.
    const QString first = m_folder->file("first.xml"), second = m_folder->file("second.xml");
    const Run exported = cli({"export", "--db", m_folder->databasePath(), "--out", first});
    QCOMPARE(exported.code, 0);
    QVERIFY(QFile::exists(first));
    QVERIFY(exported.out.trimmed().endsWith("first.xml"));

    const QString other = m_folder->file("other.abs");
    // other.abs does not exist yet: import creates its database, while export above refuses to.
    const Run imported = cli({"import", "--db", other, "--yes", first});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    QCOMPARE(cli({"export", "--db", other, "--out", second}).code, 0);
    // Row counts are compared, not texts or ids. Questions outside a group (iGroupID not above 0)
    // are left out of the second count.
    for (const char *count : {"select count(*) from groups", "select count(*) from questions where iGroupID > 0",
                              "select count(*) from targets",
                              // a list row's own answers are not part of the document
                              "select count(*) from answers a join questions q on q.iQuestionID = a.iQuestionID "
                              "where not (coalesce(q.bList, 0) and q.iGroupID > 0)"})
        QCOMPARE(TestFolder::rows(other, count), TestFolder::rows(m_folder->databasePath(), count));
    QVERIFY(QFile::exists(second));

    // Options may stand before the command.
    const QString third = m_folder->file("third.xml");
    QCOMPARE(cli({"--out", third, "--db", other, "export"}).code, 0);
    QVERIFY(QFile::exists(third));
}

void TestCli::importTellsWhatTheCheckFinds()
{
    // A well-formed test whose one answer jumps to a group the document lacks.
    const QString doc = QStringLiteral(KV_TEST_DATA "/import/danglingjump.xml");

    // The exit code is 0 although the document has an error in it: the import did its work, and
    // the findings are only told. The check command gives 1 for an error.
    const Run imported = cli({"import", "--db", m_folder->databasePath(), "--yes", doc});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    // After the confirmation the script answered: each problem, then the summary.
    const QStringList lines = imported.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for the confirmation, one for the single problem and one for the summary make 3.
    QVERIFY2(lines.size() == 3, qPrintable(imported.err));
    QVERIFY2(lines.at(1).startsWith("Ошибка: ") && lines.at(1).contains("9999"), qPrintable(imported.err));
    QCOMPARE(lines.at(2), QStringLiteral("Проверка: ошибок 1, предупреждений 0"));
    // The faulty jump is stored as the document has it, neither dropped nor corrected.
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select vcGoto from answers where vcGoto = '9999'"),
             QStringList{"9999"});
}

void TestCli::importRefusedOrFailedKeepsTheDatabase_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("yes");
    // The document is well-formed, so this row is about the missing --yes; the two after it give
    // --yes and fail on the document itself.
    QTest::newRow("not confirmed") << QByteArray("<?xml version=\"1.0\"?><test><group id=\"1\"><question/></group></test>") << false;
    QTest::newRow("malformed") << QByteArray("<?xml version=\"1.0\"?><test><group") << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestCli::importRefusedOrFailedKeepsTheDatabase()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, yes);
    QFile f(m_folder->file("doc.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(document);
    // Closing flushes what QFile still buffers; otherwise the command might read an empty or
    // shortened document and fail for another reason than the row names.
    f.close();
    const QString before = dump(m_folder->databasePath());
    QStringList args{"import", "--db", m_folder->databasePath()};
    if (yes)
        args << "--yes";
    args << f.fileName();
    const Run run = cli(args);
    QCOMPARE(run.code, 1);
    QVERIFY(!run.err.isEmpty());
    // Equal dumps also rule out an import that empties the tables first and then fails on the
    // document.
    QCOMPARE(dump(m_folder->databasePath()), before);
}

void TestCli::writingCommandsRespectAnOpenEditor_data()
{
    QTest::addColumn<QStringList>("args");
    // True for commands that change the database, and so for those the lock concerns.
    QTest::addColumn<bool>("writes");
    const QString doc = QStringLiteral(KV_TEST_DATA "/import/danglingjump.xml");
    QTest::newRow("import") << QStringList{"import", "--yes", doc} << true;
    // Refused before the copy is even looked for: a name that is no copy still gives 3, not 1.
    QTest::newRow("restore") << QStringList{"restore", "--yes", "database-01012020_000000.abs"} << true;
    QTest::newRow("import with --force") << QStringList{"import", "--yes", "--force", doc} << true;
    // out.xml is a placeholder: this function runs before init(), so the path in the scratch
    // folder is filled in by the test.
    QTest::newRow("export, which only reads") << QStringList{"export", "--out", "out.xml"} << false;
    QTest::newRow("check, which only reads") << QStringList{"check"} << false;
}

// The editor holds the lock for as long as it has the database open (here this process stands
// in for it, with the same lock): a command that writes refuses with exit code 3, names the
// editor's process and leaves the database as it was, unless --force says to go ahead. Commands
// that only read never look at the lock.
void TestCli::writingCommandsRespectAnOpenEditor()
{
    QFETCH(QStringList, args);
    QFETCH(bool, writes);
    // The anchors limit the replacement to an argument that is out.xml as a whole, so the path of
    // the imported document stays as it is.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^out.xml$")), m_folder->file(QStringLiteral("out.xml")));
    // A local object, so the lock is held until the test returns, and with it during the whole run
    // of the command.
    DatabaseLock editor(m_folder->databasePath());
    QVERIFY(editor.acquire());
    const QString before = dump(m_folder->databasePath());

    const Run run = cli(args + QStringList{"--db", m_folder->databasePath()});
    // Import and restore without --force go on to the refusal below; the other rows must get past
    // the lock and end here.
    if (!writes || args.contains("--force")) {
        // check may end with 1 because of what it finds in the fixture's content, which is a
        // verdict and no refusal. args.first() is the command since each row puts it first and
        // --db is appended at the end.
        QVERIFY2(run.code == 0 || (args.first() == "check" && run.code == 1), qPrintable(run.err));
        QVERIFY(!run.err.contains("открыта в редакторе"));
        // The exit code alone would not show that --force had an effect; the imported document
        // must have replaced the content.
        if (writes)
            QVERIFY(dump(m_folder->databasePath()) != before);
        return;
    }
    QCOMPARE(run.code, 3);
    // The process number is this test's own, since it took the lock.
    const QString message = QStringLiteral("База данных открыта в редакторе (процесс %1); закройте его или добавьте --force")
                                .arg(QCoreApplication::applicationPid());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(dump(m_folder->databasePath()), before);
}

void TestCli::aLockFileLeftBehindBlocksNobody()
{
    // An editor that has ended, however it ended, leaves its file with its id, and no lock on it.
    {
        DatabaseLock ended(m_folder->databasePath());
        QVERIFY(ended.acquire());
        // While the lock is held, holder() gives the id of the process that has it, here this one.
        QCOMPARE(DatabaseLock::holder(m_folder->databasePath()), std::optional<qint64>(QCoreApplication::applicationPid()));
    }
    // The file stays after the lock is released at the end of the block, yet holder() finds
    // nobody: what counts is the lock on the file, not the file or the id written in it.
    QVERIFY(QFile::exists(DatabaseLock::pathOf(m_folder->databasePath())));
    QVERIFY(!DatabaseLock::holder(m_folder->databasePath()));

    // No --force here: the leftover file must not make the import end with code 3.
    const Run run = cli({"import", "--db", m_folder->databasePath(), "--yes",
                         QStringLiteral(KV_TEST_DATA "/import/danglingjump.xml")});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The jump to 9999 comes from the imported document, so finding it proves that the import
    // really wrote.
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select vcGoto from answers where vcGoto = '9999'"),
             QStringList{"9999"});
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
