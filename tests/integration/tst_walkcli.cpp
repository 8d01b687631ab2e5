// kvizmara-cli walk as a script runs it, on a database and on a document: what it prints, its exit
// codes, and a database left as it was.

#include "clirun.h"
#include "testfolder.h"

#include <QProcess>
#include <QtTest>

// Qt Test calls init() before every data row, so each row works on a freshly imported database and
// no row can see what another left behind. The expected texts repeat what the tool prints for the
// questionnaire in Document, so a change to that file or to the tool's wording has to be followed
// here.
class TestWalkCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void walks_data();
    void walks();
    void wrongArguments_data();
    void wrongArguments();

private:
    struct Run
    {
        int code;
        QStringList out;
        QString err;
    };
    Run cli(const QStringList &args);

    std::unique_ptr<TestFolder> m_folder;
    // A path inside m_folder, so it is good only while that folder lives; init() replaces the two
    // together.
    QString m_db;
};

namespace {

const QString Document = QStringLiteral(KV_TEST_DATA "/walk/walk.xml");

// What a walk prints after the choices 1:1 and 1101:1, which every row of walks_data() begins
// with. It ends in group 2000, where the rows part. The second assignment also names the value it
// replaces.
QStringList start()
{
    return {QStringLiteral("группа 1: Выберите, пожалуйста, интересующую Вас сферу:"),
            QStringLiteral("присвоено: current_goal = s"), QStringLiteral("группа 1101: Сфера"),
            QStringLiteral("присвоено: current_goal = g (вместо s)"), QStringLiteral("группа 2000: Первая")};
}

}

void TestWalkCli::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_db = m_folder->databasePath();
    // The import goes through the tool itself. If it fails, QVERIFY2 fails init() and Qt Test
    // skips the row's test body.
    const Run imported = cli({QStringLiteral("import"), QStringLiteral("--yes"), QStringLiteral("--db"), m_db, Document});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
}

// outLines() drops empty lines, so blank lines in the output go unchecked, while err is kept whole
// and has to match down to its final line break.
TestWalkCli::Run TestWalkCli::cli(const QStringList &args)
{
    const CliRun run = runKvizmaraCli(args);
    return {run.code, run.outLines(), run.err};
}

void TestWalkCli::walks_data()
{
    QTest::addColumn<bool>("fromDocument");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QString>("err");
    // Choice 2000:1 sets cats to 1 and leads to group 2002, where choice 1 raises it to 2, the
    // figure the scale then shows. Group 2003 is printed with no choice given for it, and the
    // result follows.
    const QStringList toTheEnd = start() + QStringList{
        QStringLiteral("присвоено: cats = 1"), QStringLiteral("группа 2002: Третья"),
        QStringLiteral("присвоено: cats = 2 (вместо 1)"), QStringLiteral("группа 2003: Последняя"),
        QStringLiteral("цель g: Цель"), QStringLiteral("  шкала Общительность (extra) = 2"),
        QStringLiteral("  Общительность: Общительный."),
        QStringLiteral("  вычисляется на сервере (calc): t = kv_touch(1)")};
    for (const bool document : {false, true}) {
        const char *source = document ? "document" : "database";
        QTest::addRow("%s: to the end", source) << document << "1:1,1101:1,2000:1,2002:1" << 0 << toTheEnd << QString();
        // The good choices before the bad one still take effect: their lines stay on standard
        // output, and only the error goes to standard error.
        QTest::addRow("%s: an option the group lacks", source)
            << document << "1:1,1101:1,2000:7" << 1 << start()
            << "Ошибка: выбор 2000:7: в группе 2000 нет ответа 7 (ответов в ней: 4)\n";
    }
    QTest::newRow("a choice for a group the walk is not in")
        << false << "1:1,1101:1,2003:1" << 1 << start()
        << "Ошибка: выбор 2003:1: прохождение стоит в группе 2000, в ней нет такого ответа\n";
}

void TestWalkCli::walks()
{
    QFETCH(bool, fromDocument);
    QFETCH(QString, choices);
    QFETCH(int, code);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    const QStringList source = fromDocument ? QStringList{QStringLiteral("--xml"), Document}
                                            : QStringList{QStringLiteral("--db"), m_db};
    // Taken after the import and before the walk. Sorting by the first column keeps the comparison
    // independent of the order in which rows are stored.
    const QStringList before = TestFolder::rows(m_db, QStringLiteral("select * from answers order by 1"));
    const Run run = cli(QStringList{QStringLiteral("walk"), QStringLiteral("--gender"), QStringLiteral("f")} + source
                        + QStringList{QStringLiteral("--choose"), choices});
    // The texts are compared before the exit code because QCOMPARE leaves at the first mismatch,
    // and a differing message tells more than a differing number.
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.code, code);
    QCOMPARE(TestFolder::rows(m_db, QStringLiteral("select * from answers order by 1")), before);
}

void TestWalkCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no gender") << QStringList{"--choose", "1:1"} << "--gender m";
    QTest::newRow("a gender of its own") << QStringList{"--gender", "x", "--choose", "1:1"} << "--gender m";
    QTest::newRow("an option by name") << QStringList{"--gender", "m", "--choose", "1:Да"} << "1:Да";
    // Options count from 1, so 0 is refused as a malformed argument, unlike 2000:7 above, which is
    // well formed and fails only during the walk.
    QTest::newRow("an option 0") << QStringList{"--gender", "m", "--choose", "1:0"} << "1:0";
    QTest::newRow("no group") << QStringList{"--gender", "m", "--choose", ":1"} << ":1";
    QTest::newRow("a document and a database") << QStringList{"--gender", "m", "--xml", "a.xml", "--db", "b.abs"}
                                              << "--xml and --db";
}

void TestWalkCli::wrongArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    const Run run = cli(QStringList{QStringLiteral("walk")} + args);
    // Code 2 stands for a command line that is refused, against 1 for a walk that stops on a bad
    // choice. Only the first line of the error text is checked, so whatever follows it may change
    // freely.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.section(QLatin1Char('\n'), 0, 0).contains(problem), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestWalkCli)
#include "tst_walkcli.moc"
