/*
 * Builds small test databases in a temporary folder, runs the flow check over them and compares
 * the problems it reports. Most cases are data rows: an SQL script that adds options to a fixed
 * set of groups, the items expected in order, and a piece of text for each message. The rows go
 * through checkFlow(), which makes the file, applies the script, reads a FlowModel and runs
 * FlowCheck on that model alone. The last test calls the check on the open connection instead, to
 * see how the flow's items join the others. The content database is opened and closed through
 * static calls, so every open here is followed by a close before the next file is opened.
 */
#include "core/flow/flowcheck.h"
#include "core/flow/flowmodel.h"
#include "core/store/contentdatabase.h"
#include "testfolder.h"

#include <QtTest>

// The flow's rules over small tests on a real file: each broken flow gives exactly its problems,
// naming its groups, and a sound one none.
class TestFlowCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: rules_data() fills the table, then rules() runs once
    // for each of its rows.
    void rules_data();
    void rules();
    void runAllAddsTheFlowToTheTestsRules();
};

namespace {

// One motivation; target t with groups 2000, 2001, 2002 in order, target u with group 3000. No
// group has questions: each goes on to the next, and the last of a target ends it.
const char *const Scheme =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель т', 't');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Цель у', 'u');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'Первая', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, 'Вторая', '2001');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (102, 10, 'Третья', '2002');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (110, 11, 'Другая', '3000');"
    "insert into questiontypes (vcType) values ('single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 1, 'single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1001, 101, 1, 'single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1002, 102, 1, 'single')";

// Options of the questions above: "group code: goto, goto, ..." adds one option per goto to the
// group's question ("-" for an option without a jump).
QString options(const QString &group, const QStringList &gotos)
{
    // Keys of the questions that Scheme puts into groups 2000, 2001 and 2002. Group 3000 has no
    // question there, so options can't be given to it through this function: an unlisted code
    // would yield question key 0.
    static const QHash<QString, int> question{{"2000", 1000}, {"2001", 1001}, {"2002", 1002}};
    QString script;
    for (const QString &to : gotos)
        script += QStringLiteral("insert into answers (iQuestionID, vcMale, vcGoto) values (%1, 'ответ', '%2');")
                      .arg(question.value(group))
                      .arg(to == QLatin1String("-") ? QString() : to);
    // Each statement ends in a semicolon, so results can be joined with + and followed by another
    // statement, as the testend row does.
    return script;
}

// The numbers are row keys, not the codes used in jumps: "E Group 101 10" is an error on the group
// with code 2001 in target t. The word Group is written here and not taken from the item, and any
// level other than Error prints as W.
QString summary(const CheckItem &item)
{
    return QStringLiteral("%1 Group %2 %3")
        .arg(item.level == CheckItem::Level::Error ? QStringLiteral("E") : QStringLiteral("W"))
        .arg(item.key)
        .arg(item.ownerKey);
}

// The items are returned by value after the database is closed. An empty script leaves the groups
// of Scheme without options, so they simply follow one another.
QList<CheckItem> checkFlow(const QString &script)
{
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(Scheme));
    if (!script.isEmpty())
        TestFolder::exec(folder.databasePath(), script);
    ContentDatabase::openOrCreate(folder.databasePath());
    const FlowModel model = FlowModel::read(ContentDatabase::connection());
    QList<CheckItem> items = FlowCheck(model).run();
    ContentDatabase::close();
    return items;
}

}

void TestFlowCheck::rules_data()
{
    QTest::addColumn<QString>("script");
    // "level Group key target" of each item, in the order given.
    QTest::addColumn<QStringList>("items");
    // What the messages must name, in order.
    QTest::addColumn<QStringList>("named");

    QTest::newRow("groups in order, options without jumps")
        << options("2000", {"-"}) + options("2001", {"-", "-"}) << QStringList() << QStringList();
    // The only option of 2000 goes to 2002, so nothing leads to 2001. That 2001 would itself go on
    // to 2002 doesn't help it.
    QTest::newRow("a jump over a group leaves it unreached")
        << options("2000", {"2002"}) << QStringList{"E Group 101 10"} << QStringList{"2001 «Вторая»"};
    // Two options with the same foreign jump give one warning, not two. The unreached groups 101
    // and 102 come before the warning on 100, so the items are not sorted by key.
    QTest::newRow("a jump into another target")
        << options("2000", {"3000", "3000"})
        << QStringList{"E Group 101 10", "E Group 102 10", "W Group 100 10"}
        << QStringList{"2001", "2002", "2000 «Первая» цели «Цель т»: переход в группу 3000 «Другая» другой цели «Цель у»"};
    // The loop is one item placed on its first group, 100, and the message names both members.
    QTest::newRow("two groups jumping to each other")
        << options("2000", {"2001"}) + options("2001", {"2000", "2000"})
        << QStringList{"E Group 102 10", "E Group 100 10"}
        << QStringList{"2002", "Петля без выхода (группа 2000 «Первая», группа 2001 «Вторая»)"};
    QTest::newRow("a loop with one way out")
        << options("2000", {"2001"}) + options("2001", {"2000", "2002"}) << QStringList() << QStringList();
    QTest::newRow("a loop through a testend group")
        << options("2000", {"2001"}) + options("2001", {"2000"}) + "update groups set iCanExitFlag = 1 where iGroupID = 101"
        << QStringList{"E Group 102 10"} << QStringList{"2002"};
    // From 3000 the test goes on to the end of target u, so the loop has an exit and no loop is
    // reported. The jump still earns the warning about another target.
    QTest::newRow("a loop whose way out is a group reached only from it")
        << options("2000", {"2001"}) + options("2001", {"2000", "3000"})
        << QStringList{"E Group 102 10", "W Group 101 10"} << QStringList{"2002", "3000"};
    // The second jump has blanks around the code and must still count as a jump to 2002; otherwise
    // the group would seem to have another way out.
    QTest::newRow("a group whose every option comes back to it")
        << options("2002", {"2002", " 2002 "}) << QStringList{"E Group 102 10"}
        << QStringList{"2002 «Третья»: каждый ответ ведёт обратно в эту же группу"};
    QTest::newRow("a group coming back to itself and going on")
        << options("2001", {"2001", "-"}) << QStringList() << QStringList();
    QTest::newRow("a jump to no group is told elsewhere, not as a loop")
        << options("2000", {"9999"}) << QStringList{"E Group 101 10", "E Group 102 10"} << QStringList{"2001", "2002"};
    QTest::newRow("back to the start is a way out")
        << options("2000", {"1"}) << QStringList{"E Group 101 10", "E Group 102 10"} << QStringList{"2001", "2002"};
    // 2000 runs in order into the loop of 2001 and 2002, so all three are reached. 2000 has no way
    // out either, yet only the loop is reported, on its first group.
    QTest::newRow("a group in a loop behind the start of the target")
        << options("2001", {"2002"}) + options("2002", {"2001"}) << QStringList{"E Group 101 10"}
        << QStringList{"нет пути ни к концу теста, ни к концу цели"};
}

void TestFlowCheck::rules()
{
    QFETCH(QString, script);
    QFETCH(QStringList, items);
    QFETCH(QStringList, named);

    const QList<CheckItem> found = checkFlow(script);
    QStringList summaries;
    for (const CheckItem &item : found)
        summaries << summary(item);
    // Compares count and order as well as content. On a mismatch QCOMPARE leaves the function,
    // which keeps the index below within range, as each row names one text per expected item.
    QCOMPARE(summaries, items);
    for (qsizetype i = 0; i < named.size(); ++i)
        QVERIFY2(found.at(i).message.contains(named.at(i)), qPrintable(found.at(i).message));
}

// The check the editor runs reports the jump to no group once, by its own rule, and then the
// flow's problems.
void TestFlowCheck::runAllAddsTheFlowToTheTestsRules()
{
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(Scheme));
    TestFolder::exec(folder.databasePath(), options("2000", {"9999"}));
    ContentDatabase::openOrCreate(folder.databasePath());
    const QList<CheckItem> items = FlowCheck::runAll(ContentDatabase::connection());
    ContentDatabase::close();
    QStringList lines;
    for (const CheckItem &item : items)
        lines << item.line();
    // Two lines belong to the flow, so there must be at least one more from the other rules. It
    // also makes the access to the last but one line valid.
    QVERIFY(lines.size() > 2);
    // Exactly one line may mention 9999: a second would mean that the flow check repeats what
    // another rule has already told.
    QCOMPARE(lines.filter(QStringLiteral("9999")).size(), 1);
    QVERIFY2(lines.at(lines.size() - 2).contains(QStringLiteral("Группа 2001 «Вторая»: ни один путь")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.last().contains(QStringLiteral("Группа 2002")), qPrintable(lines.last()));
}

QTEST_GUILESS_MAIN(TestFlowCheck)
#include "tst_flowcheck.moc"
