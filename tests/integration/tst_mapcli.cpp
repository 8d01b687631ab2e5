/*
 * Starts the tool's map command against a small database and checks the DOT or SVG text, the exit
 * code and the error output. QtTest calls init() before each data row, so the rows share nothing
 * but the fixture script and may run in any order. cli() starts the process and dotLines() cuts
 * its output into trimmed lines, which the tests then count by pattern or compare whole. A
 * function ending in _data fills the table from which its namesake test fetches one row per run.
 */
#include "clirun.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// kvizmara-cli map as a script reads it: the DOT a tool can rely on (nodes named by group ids,
// dashed continuations, red missing groups), one target alone, SVG, and a document instead of
// the database.
class TestMapCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dotOfTheWholeTest_data();
    void dotOfTheWholeTest();
    void oneTarget();
    void svgIntoAFile();
    void fromADocument();
    void wrongArguments_data();
    void wrongArguments();

private:
    using Run = CliRun;
    Run cli(const QStringList &args);
    // Leading spaces are cut from the lines, so patterns may be anchored at a node's opening
    // quote.
    QStringList dotLines(const QStringList &args);

    // Filled by init(), so its paths can be used in the tests but not in a _data function that
    // runs before the first init().
    std::unique_ptr<TestFolder> m_folder;
};

namespace {

// Target t: 2000 jumps to 2002 by two options and goes on by a third; 2001 is reached by that;
// 2002 "holds the end" and jumps to 9999, which does not exist. Target u: 3000, reached from the
// goal choice, jumps back into t.
const char *const Test =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель т', 't');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Цель у', 'u');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'Первая \"в кавычках\"', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, 'Вторая', '2001');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption, iCanExitFlag) values (102, 10, 'Третья', '2002', 1);"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (110, 11, 'Другая', '3000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (111, 11, 'Забытая', '3001');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 1, 'single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1002, 102, 1, 'single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1100, 110, 1, 'single');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (1, 1000, 1, 'Да', '2002');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (2, 1000, 2, 'Нет', '2002');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (3, 1000, 3, 'Не знаю', '');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (4, 1002, 1, 'Куда?', '9999');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (5, 1100, 1, 'Назад', '2001')";

}

void TestMapCli::init()
{
    // The new folder is built first and the old one is destroyed by the assignment, so no row sees
    // files left by the row before.
    m_folder = std::make_unique<TestFolder>();
    // The script holds Cyrillic text as UTF-8 bytes, hence the explicit conversion.
    m_folder->makeDatabase(QString::fromUtf8(Test));
}

TestMapCli::Run TestMapCli::cli(const QStringList &args)
{
    return runKvizmaraCli(args);
}

QStringList TestMapCli::dotLines(const QStringList &args)
{
    const Run run = cli(args);
    // A failed run is only logged here and its lines are still returned, so a caller has to check
    // them itself. The log shows the tool's own message next to the failed comparison.
    if (run.code != 0)
        qWarning("kvizmara-cli %s: %s", qPrintable(args.join(QLatin1Char(' '))), qPrintable(run.err));
    QStringList lines;
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.trimmed();
    return lines;
}

void TestMapCli::dotOfTheWholeTest_data()
{
    // The pattern is tried on each line by itself, and count is the number of lines that match,
    // not the number of matches in the text.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("count");

    // Seven is the two choice nodes, 1 and 1101, plus the five groups of the fixture. 9999 is left
    // out of the alternation because it is no group of the test and has a row of its own.
    QTest::newRow("each group a node named by its id") << R"re(^"(1|1101|2000|2001|2002|3000|3001)" \[label=)re" << 7;
    // In these raw strings \\n matches a backslash followed by the letter n, which is how DOT
    // writes a line break inside a label. In the same way \\" matches an escaped quote.
    QTest::newRow("quotes in a caption escaped") << R"re(^"2000" \[label="2000\\nПервая \\"в кавычках\\""\];$)re" << 1;
    QTest::newRow("the motivation choice leads to the goal choice") << R"re(^"1" -> "1101" \[)re" << 1;
    QTest::newRow("the goal choice leads to each target's first group")
        << R"re(^"1101" -> "(2000|3000)" \[id="e\d+", tooltip="Цель (т|у)"\];$)re" << 2;
    // Answers 1 and 2 of group 2000 both go to 2002, so they fold into one edge: the label counts
    // the options and the tooltip lists their texts.
    QTest::newRow("two options taking one jump make one labelled edge")
        << R"re(^"2000" -> "2002" \[id="e\d+", label="2", tooltip="Да\\nНет"\];$)re" << 1;
    // Answer 3 has an empty vcGoto, so its path falls through to the next group of the same
    // target.
    QTest::newRow("an option without a jump goes on, dashed") << R"re(^"2000" -> "2001" \[.*style=dashed)re" << 1;
    QTest::newRow("a jump into another target") << R"re(^"3000" -> "2001" \[id="e\d+", label="1")re" << 1;
    QTest::newRow("a missing group is a red node") << R"re(^"9999" \[label="нет группы 9999", color=red)re" << 1;
    QTest::newRow("the jump to it is red too") << R"re(^"2002" -> "9999" \[.*color=red)re" << 1;
    QTest::newRow("a group no path reaches is red") << R"re(^"3001" \[label="3001\\nЗабытая", color=red)re" << 1;
    QTest::newRow("a testend group is marked") << R"re(^"2002" \[label="2002\\nТретья\\n\(конец теста\)", peripheries=2\];$)re"
                                               << 1;
    // The one match is the jump from 2002 to 9999. A continuation drawn from 2002 or 3001 would
    // raise the count to two.
    QTest::newRow("the last group of a target goes on nowhere") << R"re(^"(2002|3001)" -> )re" << 1;
    // One is 2000 to 2001. The other comes from 2001, which has no questions and so no jump, and
    // goes on to 2002.
    QTest::newRow("no other continuation") << R"re(style=dashed)re" << 2;
}

void TestMapCli::dotOfTheWholeTest()
{
    QFETCH(QString, pattern);
    QFETCH(int, count);
    // Without --format the tool writes DOT to standard output.
    const QStringList lines = dotLines({QStringLiteral("map"), QStringLiteral("--db"), m_folder->databasePath()});
    // Has to come before lines.first(), which must not be called on an empty list.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QStringLiteral("digraph flow {"));
    QCOMPARE(lines.filter(QRegularExpression(pattern)).size(), count);
}

void TestMapCli::oneTarget()
{
    // The expected list also fixes the order: the groups of u first, then the foreign group. The
    // inner parentheses around QStringList keep the macro from taking the commas in the braces for
    // its own separators.
    const QStringList lines = dotLines(
        {QStringLiteral("map"), QStringLiteral("--db"), m_folder->databasePath(), QStringLiteral("--target"), QStringLiteral("u")});
    // Its own groups, and the group of t its jump leads to, in grey.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral(R"re(^"[0-9]+" \[label=)re"))),
             (QStringList{R"re("3000" [label="3000\nДругая"];)re", R"re("3001" [label="3001\nЗабытая", color=red, fontcolor=red];)re",
                          R"re("2001" [label="2001\nВторая", color=gray40, fontcolor=gray40];)re"}));
    // The one edge is 3000 to 2001. The edges inside t and those of the choice nodes are left out.
    QCOMPARE(lines.filter(QStringLiteral(" -> ")).size(), 1);
}

void TestMapCli::svgIntoAFile()
{
    const QString out = m_folder->file(QStringLiteral("map.svg"));
    const Run run = cli({QStringLiteral("map"), QStringLiteral("--db"), m_folder->databasePath(), QStringLiteral("--format"),
                         QStringLiteral("svg"), QStringLiteral("--out"), out});
    QCOMPARE(run.code, 0);
    // With --out the drawing goes to the file alone, so a script gets nothing on standard output.
    QVERIFY(run.out.isEmpty());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains(QStringLiteral("<svg")));
    QVERIFY(svg.contains(QStringLiteral("<title>2000</title>")));
    QVERIFY(svg.contains(QStringLiteral(">нет группы 9999</text>")));
    // This attribute is how SVG draws a broken line, so it stands for the dashed continuations of
    // the DOT form.
    QVERIFY(svg.contains(QStringLiteral("stroke-dasharray")));
}

// The document goes through the editor's importer into a database of its own: the jump to a
// group the document lacks is drawn, and the database named nowhere is not made.
void TestMapCli::fromADocument()
{
    // KV_TEST_DATA has to be defined as a string literal, since it is joined to the file name at
    // compile time.
    const Run run = cli({QStringLiteral("map"), QStringLiteral("--xml"), QStringLiteral(KV_TEST_DATA "/import/danglingjump.xml")});
    QCOMPARE(run.code, 0);
    // A jump to a missing group is part of the picture, not a reason for a message.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("\"2000\" -> \"9999\"")));
    QVERIFY(run.out.contains(QStringLiteral("\"9999\" [label=\"нет группы 9999\", color=red")));
}

void TestMapCli::wrongArguments_data()
{
    // The rows hold just the faulty part, because the test puts the map command and a valid --db
    // in front. Code 2 means the command line itself is wrong, code 1 that it is well formed but
    // does not fit the test's content.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown format") << QStringList{"--format", "png"} << 2 << "--format takes dot or svg, not png";
    // The conflict arises with the --db the test adds. x.xml does not exist, so the message shows
    // that the options are judged before the document is read.
    QTest::newRow("a document and a database") << QStringList{"--xml", "x.xml"} << 2 << "--xml and --db exclude each other";
    QTest::newRow("a target the test lacks") << QStringList{"--target", "nope"} << 1
                                             << QString::fromUtf8("В тесте нет цели с именем nope");
}

void TestMapCli::wrongArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run run = cli(QStringList{QStringLiteral("map"), QStringLiteral("--db"), m_folder->databasePath()} + args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A script that pipes the output gets no half-drawn graph after an error.
    QVERIFY(run.out.isEmpty());
}

// The guiless main needs no display. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMapCli)
#include "tst_mapcli.moc"
