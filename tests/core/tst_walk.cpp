// A walk through the test as a respondent: where it goes, what it assigns, and what a respondent
// reads at the end, checked against the runner's own Interpreter run by PHP.

#include "controllerfixture.h"
#include "runnerharness.h"

#include "core/flow/walk.h"
#include "core/flow/walkassignments.h"
#include "core/flow/walkchoices.h"
#include "core/flow/walkcontentreader.h"
#include "core/flow/walkcourse.h"
#include "core/flow/walkresults.h"
#include "core/interchange/testxmlimport.h"
#include "core/interchange/testxmlwriter.h"
#include "core/platform/windows1251.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Two scales and a goal whose interpretation has every form of condition: ranges with both
// bounds, with one, a single value, a fractional and a negative bound, none at all, a scale
// without brackets, a text repeated under its caption, an expression, a calculation and a script.
const char *const ResultsFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<test>
<scale name="a" caption="Шкала А" type="integer"/>
<scale name="b" caption="Шкала Б" type="integer"/>
<goalgroup name="s" caption="Сфера"><goal name="g" caption="Цель"><interpretation>
<script>$kv_script = 1;</script>
<calc name="t" func="kv_touch" args="'x'"/>
<text mark_scale="a" visible="a[..0]">А ноль.</text>
<text mark_scale="a" visible="a[1..3]">А низко.</text>
<text mark_scale="a" visible="a[4..]">А высоко.</text>
<text mark_scale="a" visible="a[2.5..5]">А середина.</text>
<text mark_scale="b" visible="b[2]">Б два.</text>
<text mark_scale="b" visible="">Б всегда.</text>
<text mark_scale="b" visible="b">Б без скобок.</text>
<text mark_scale="a" visible="a[1..3]">А низко.</text>
<text mark_scale="b" visible="a[-2..1]">Б при малой А.</text>
<text mark_scale="a" visible="$self->id=7">По выражению.</text>
</interpretation></goal></goalgroup>
<group id="1"><question male="Сфера" type="single"><option id="q1o1" male="сфера" goto="1101" ifchecked="current_goal:s"/></question></group>
<group id="1101"><question type="single"><option id="q1o1" male="Цель" ifchecked="current_goal:g" goto="2000"/></question></group>
<group id="2000" custom_name="Первая"><question male="Вопрос" type="single"><option id="q1o1" male="Да"/></question></group>
</test>
)";


// Aborts the whole test program through qFatal when the file cannot be opened or is written short,
// so a caller never goes on with a partial fixture. The path comes back so that the call can stand
// inside an expression.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The local QFile closes as the function returns, which flushes the bytes before the importer
    // opens the same path.
    return path;
}

}

// Qt Test pairs a slot with its table by name: conditions_data() fills the rows, then conditions()
// runs once per row and fetches the columns with QFETCH. Renaming one of a pair without the other
// breaks the link. The tests share no state through members; those that need a course build a new
// one.
class TestWalk : public QObject
{
    Q_OBJECT

private slots:
    void conditions_data();
    void conditions();
    void interpreterAgrees_data();
    void interpreterAgrees();
    void serverItemsAreListedNotGuessed();
    void laterAssignmentReplacesEarlier();
    void walkThroughTheTest_data();
    void walkThroughTheTest();
    void choicesThatDoNotFit_data();
    void choicesThatDoNotFit();
    void backForgetsWhatCameAfter();
    void scaleValues_data();
    void scaleValues();
    void gendered_data();
    void gendered();

private:
    WalkCourse walkFixture(const QString &name = QStringLiteral("walk.xml"));
};

// Imports a fixture into a database of its own and reads it back as a course. The course is
// returned by value and goes on being used after the ControllerFixture here is destroyed.
WalkCourse TestWalk::walkFixture(const QString &name)
{
    ControllerFixture fixture;
    // A goal whose first group jumps past the second, a group left onward in order, a key
    // assigned twice, a scale scored by two options with texts on both sides of a range, a test
    // end, and a jump to a group the test lacks.
    const QString source = QStringLiteral(KV_TEST_DATA "/walk/") + name;
    // QVERIFY would expand to a plain return, which does not fit a function with a result. qFail
    // marks the running test as failed and carries on, so the caller still receives whatever
    // course the database yields.
    if (!TestXmlImport::ImportTestXml(fixture.controller(), fixture.prompts(), source))
        QTest::qFail("the walk fixture did not import", __FILE__, __LINE__);
    return WalkContentReader::read(fixture.controller().database());
}

void TestWalk::conditions_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("expected");
    // The enumerators travel as int, which lets them sit in an int column and be printed by
    // QCOMPARE without registering the enum with Qt's type system.
    const int holds = int(WalkResults::Condition::Holds);
    const int fails = int(WalkResults::Condition::Fails);
    const int server = int(WalkResults::Condition::Server);
    QTest::newRow("inside both bounds") << "a[1..3]" << 3.0 << holds;
    QTest::newRow("above the high bound") << "a[1..3]" << 4.0 << fails;
    // A missing bound leaves that side open, so -7 passes as readily as 3 would.
    QTest::newRow("high bound only") << "a[..3]" << -7.0 << holds;
    QTest::newRow("low bound only") << "a[7..]" << 6.0 << fails;
    QTest::newRow("single value") << "a[2]" << 2.0 << holds;
    // A single value is an exact match: 2.5 is neither rounded nor cut down to 2.
    QTest::newRow("single value missed") << "a[2]" << 2.5 << fails;
    QTest::newRow("spaces around bounds") << "a[ 1 .. 2 ]" << 2.0 << holds;
    QTest::newRow("empty brackets") << "a[]" << 99.0 << holds;
    QTest::newRow("no brackets") << "a" << 0.0 << holds;
    QTest::newRow("blank") << "  " << 0.0 << holds;
    // The test supplies a value for "a" alone. "zz" therefore reads as 0 and meets [..0], although
    // the 5 given for "a" would not.
    QTest::newRow("unknown scale counts as 0") << "zz[..0]" << 5.0 << holds;
    // From here on the condition cannot be settled from scale values. The result is the third
    // state, Server, and not Fails, because a failed text is dropped while a server one is still
    // listed for the reader.
    QTest::newRow("expression") << "$x=1" << 0.0 << server;
    QTest::newRow("bound that is code") << "a[1..$max]" << 0.0 << server;
    QTest::newRow("bound that is a word") << "a[low..3]" << 0.0 << server;
}

void TestWalk::conditions()
{
    QFETCH(QString, visible);
    QFETCH(double, a);
    QFETCH(int, expected);
    QCOMPARE(int(WalkResults::condition(visible, {{QStringLiteral("a"), a}})), expected);
}

void TestWalk::interpreterAgrees_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // The first element names its type because the element type of the list is deduced from it; a
    // bare {1, 2} offers nothing to deduce from. The values sit on and just past the fixture's
    // bounds: a=3 meets both a[1..3] and a[2.5..5], a=-2 is the low end of a[-2..1], and a=-3
    // falls outside it.
    for (const auto &[a, b] : {std::pair{0, 0}, {1, 2}, {3, 2}, {4, 1}, {5, 0}, {-2, 3}, {-3, 2}, {2, 7}})
        QTest::addRow("a=%d b=%d", a, b) << a << b;
}

// The texts the walk shows for the database's goal are what the runner's Interpreter, generated
// from the same database's export, files for a respondent with those scale values.
void TestWalk::interpreterAgrees()
{
    QFETCH(int, a);
    QFETCH(int, b);
    ControllerFixture fixture;
    const QString source = writeFile(fixture.folder().file(QStringLiteral("fixture.xml")), ResultsFixture);
    QVERIFY(TestXmlImport::ImportTestXml(fixture.controller(), fixture.prompts(), source));
    const QString exported = fixture.folder().file(QStringLiteral("exported.xml"));
    // Export and walk start from the same imported database, so a difference found below lies in
    // the evaluation or the export, not in two different inputs. The export is decoded from
    // Windows-1251, while the fixture was written as UTF-8.
    TestXmlWriter::WriteTestXml(fixture.controller().database(), fixture.prompts(), exported);
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = Windows1251::decode(file.readAll());

    const WalkCourse course = WalkContentReader::read(fixture.controller().database());
    const WalkTarget *goal = course.target(QStringLiteral("g"));
    QVERIFY(goal);
    // Results are compared under their captions, so both sides must use the same ones. With the
    // fixture's own "Шкала А" here, the keys would not match those filed by the harness.
    QHash<QString, QString> captions;
    for (const auto &scale : course.scales)
        captions.insert(scale.first, QStringLiteral("caption:") + scale.first); // the harness's scale_caption
    const WalkResults::Outcome outcome = WalkResults::evaluate(
        goal->items, {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}}, captions);
    // A JSON object keeps its keys sorted, so the order of outcome.shown plays no part in the
    // comparison. Inserting an existing key replaces its value: of two entries with one caption,
    // the later would be compared.
    QJsonObject walked;
    for (const WalkResults::Filed &f : outcome.shown)
        walked.insert(f.caption, f.text);

    // The id differs from the 7 in the fixture's `$self->id=7`. The walk leaves that text to the
    // server and does not show it, so a run that filed it would no longer equal the walk's result.
    const QJsonObject self{{QStringLiteral("id"), 0},
                           {QStringLiteral("goal"), QStringLiteral("g")},
                           {QStringLiteral("scales"), QJsonObject{{QStringLiteral("a"), a}, {QStringLiteral("b"), b}}}};
    const QJsonObject ran = RunnerHarness::run(xml, QJsonObject{{QStringLiteral("self"), self}});
    // A check that fails inside run() returns from run() alone. Stopping here keeps the first
    // failure from being followed by a second, misleading one about unequal texts.
    if (QTest::currentTestFailed())
        return;
    // Comparing the serialized JSON makes a mismatch print the texts of both sides, not just the
    // fact that two objects differ.
    QCOMPARE(QJsonDocument(walked).toJson(), QJsonDocument(ran.value(QLatin1String("forSelf")).toObject()).toJson());
    // The fixture reaches both sides of its ranges: something was shown.
    QVERIFY(!walked.isEmpty());
}

// Scripts, calculations and texts under an expression are reported for the server in their
// original order, while a text with a plain range is still decided here.
void TestWalk::serverItemsAreListedNotGuessed()
{
    // The items are filled by position: type, name, scale, condition, function, arguments, text.
    // Each position takes a string in at least one item, so reordering the struct's fields would
    // shift values without a compile error.
    const QList<WalkInterpretationItem> items{
        {QStringLiteral("script"), {}, {}, {}, {}, {}, QStringLiteral("$x = 1;")},
        {QStringLiteral("calc"), QStringLiteral("t"), {}, {}, QStringLiteral("kv_touch"), QStringLiteral("'x'"), {}},
        {QStringLiteral("text"), {}, QStringLiteral("a"), QStringLiteral("$x=1"), {}, {}, QStringLiteral("По выражению.")},
        {QStringLiteral("text"), {}, QStringLiteral("a"), QStringLiteral("a[1..]"), {}, {}, QStringLiteral("Шкала.")},
    };
    // a = 1 lies on the low bound of a[1..], which counts as inside. The caption map is empty, so
    // the text is filed under the scale's own name, "a".
    const WalkResults::Outcome outcome = WalkResults::evaluate(items, {{QStringLiteral("a"), 1}}, {});
    QCOMPARE(outcome.shown.size(), 1);
    QCOMPARE(outcome.shown.first().caption, QStringLiteral("a"));
    QCOMPARE(outcome.shown.first().text, QStringLiteral("Шкала."));
    QStringList server;
    for (const WalkResults::Server &s : outcome.server)
        server << s.type + QLatin1Char('|') + s.text;
    // A calculation is spelled as name = function(arguments), and an undecided text carries its
    // condition in brackets, so the reader sees what the server will have to settle.
    QCOMPARE(server, (QStringList{QStringLiteral("script|$x = 1;"), QStringLiteral("calc|t = kv_touch('x')"),
                                  QStringLiteral("text|По выражению. (при $x=1)")}));
}

// The log keeps the full history, while current() gives one entry per name with its latest value.
// "cats" still comes before "dogs" there, although it was assigned last.
void TestWalk::laterAssignmentReplacesEarlier()
{
    WalkAssignments log;
    QVERIFY(log.assign(QStringLiteral("cats:2")));
    // Text without a colon is refused and leaves no entry, which is why the log below holds three
    // entries after four calls.
    QVERIFY(!log.assign(QStringLiteral("no colon")));
    QVERIFY(log.assign(QStringLiteral("dogs: 1")));
    // The split is at the first colon, so the value is "3:x" with its own colon intact. The space
    // after the colon in "dogs: 1" is dropped from the value.
    QVERIFY(log.assign(QStringLiteral("cats:3:x")));
    QCOMPARE(log.log().size(), 3);
    QVERIFY(log.log().at(2).replacedSome);
    QCOMPARE(log.log().at(2).replaced, QStringLiteral("2"));
    QStringList current;
    for (const WalkAssignments::Assignment &a : log.current())
        current << WalkAssignments::line(a);
    QCOMPARE(current, (QStringList{QStringLiteral("cats = 3:x"), QStringLiteral("dogs = 1")}));
}

// A choice is written group:option, with options counted from 1 across the questions of the group.
// The expected lines are the full report: groups entered, assignments made, then the goal's
// results.
void TestWalk::walkThroughTheTest_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QStringList>("expected");
    const QStringList start{QStringLiteral("группа 1: Выберите, пожалуйста, интересующую Вас сферу:"), QStringLiteral("присвоено: current_goal = s"),
                            QStringLiteral("группа 1101: Сфера"),
                            QStringLiteral("присвоено: current_goal = g (вместо s)"),
                            QStringLiteral("группа 2000: Первая")};
    // Option 1 of group 2000 sets cats to 1 and jumps over 2001; option 1 of 2002 sets cats to 2
    // and goes on to 2003. Both count towards extra, giving 2, which is enough for "Общительный".
    QTest::newRow("jump, continuation, replaced assignment, range")
        << "1:1,1101:1,2000:1,2002:1"
        << start + QStringList{QStringLiteral("присвоено: cats = 1"), QStringLiteral("группа 2002: Третья"),
                               QStringLiteral("присвоено: cats = 2 (вместо 1)"), QStringLiteral("группа 2003: Последняя"),
                               QStringLiteral("цель g: Цель"), QStringLiteral("  шкала Общительность (extra) = 2"),
                               QStringLiteral("  Общительность: Общительный."),
                               QStringLiteral("  вычисляется на сервере (calc): t = kv_touch(1)")};
    // Option 4 is chosen before option 3, yet the walk goes to 2003, where option 3 leads when
    // chosen alone. The order of choosing does not decide the jump.
    QTest::newRow("the first jump in question order wins")
        << "1:1,1101:1,2000:4,2000:3"
        << start + QStringList{QStringLiteral("группа 2003: Последняя"), QStringLiteral("цель g: Цель"),
                               QStringLiteral("  шкала Общительность (extra) = 0"),
                               QStringLiteral("  Общительность: Замкнутый."),
                               QStringLiteral("  вычисляется на сервере (calc): t = kv_touch(1)")};
    // Option 2 of group 2000 has no jump, so 2001 is visited. Of these choices 2002:1 alone adds
    // to extra, and 1 still gives "Замкнутый".
    QTest::newRow("no jump goes on in order")
        << "1:1,1101:1,2000:2,2001:1,2002:1"
        << start + QStringList{QStringLiteral("присвоено: cats = 0"), QStringLiteral("группа 2001: Вторая"),
                               QStringLiteral("группа 2002: Третья"), QStringLiteral("присвоено: cats = 2 (вместо 0)"),
                               QStringLiteral("группа 2003: Последняя"), QStringLiteral("цель g: Цель"),
                               QStringLiteral("  шкала Общительность (extra) = 1"),
                               QStringLiteral("  Общительность: Замкнутый."),
                               QStringLiteral("  вычисляется на сервере (calc): t = kv_touch(1)")};
    // A walk cut short is not an error: play() succeeds, names the group where it stopped and
    // still reports the goal with the values reached so far.
    QTest::newRow("stopped before an end")
        << "1:1,1101:1"
        << QStringList{QStringLiteral("группа 1: Выберите, пожалуйста, интересующую Вас сферу:"), QStringLiteral("присвоено: current_goal = s"),
                       QStringLiteral("группа 1101: Сфера"), QStringLiteral("присвоено: current_goal = g (вместо s)"),
                       QStringLiteral("группа 2000: Первая"),
                       QStringLiteral("прохождение не завершено: остановлено в группе 2000"),
                       QStringLiteral("цель g: Цель"), QStringLiteral("  шкала Общительность (extra) = 0"),
                       QStringLiteral("  Общительность: Замкнутый."),
                       QStringLiteral("  вычисляется на сервере (calc): t = kv_touch(1)")};
}

void TestWalk::walkThroughTheTest()
{
    QFETCH(QString, choices);
    QFETCH(QStringList, expected);
    Walk walk(walkFixture());
    QList<WalkChoices::Choice> parsed;
    QString error;
    QVERIFY2(WalkChoices::parse(choices, &parsed, &error), qPrintable(error));
    QStringList lines;
    QVERIFY2(WalkChoices::play(walk, parsed, &lines, &error), qPrintable(error));
    QCOMPARE(lines, expected);
}

// These choices are well formed and fail only against the course, so the error comes from play()
// and not from parse().
void TestWalk::choicesThatDoNotFit_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("message");
    QTest::newRow("an option the group lacks")
        << "1:1,1101:1,2000:5" << "выбор 2000:5: в группе 2000 нет ответа 5 (ответов в ней: 4)";
    // Group 2000 has no choice yet when 2001:1 arrives, and the walk is not moved past it to reach
    // the named group.
    QTest::newRow("a group the walk is not in")
        << "1:1,1101:1,2001:1" << "выбор 2001:1: прохождение стоит в группе 2000, в ней нет такого ответа";
    QTest::newRow("a jump to a missing group")
        << "1:1,1101:1,2000:3,2003:2,2004:1" << "из группы 2003 переход в группу 9999, которой нет в тесте";
    QTest::newRow("a choice past the end")
        << "1:1,1101:1,2000:3,2003:1,2004:1" << "выбор 2004:1: из группы 2003 идти дальше некуда, прохождение здесь кончается";
}

void TestWalk::choicesThatDoNotFit()
{
    QFETCH(QString, choices);
    QFETCH(QString, message);
    Walk walk(walkFixture());
    QList<WalkChoices::Choice> parsed;
    QString error;
    // Parsing has to succeed first; otherwise the message compared below could be a parser's
    // complaint.
    QVERIFY(WalkChoices::parse(choices, &parsed, &error));
    QStringList lines;
    QVERIFY(!WalkChoices::play(walk, parsed, &lines, &error));
    QCOMPARE(error, message);
}

void TestWalk::backForgetsWhatCameAfter()
{
    Walk walk(walkFixture());
    // Nothing chosen in group "1" is no end of the test.
    QVERIFY(!walk.answered());
    QVERIFY(!walk.canFinish());
    // setChosen() counts options from 0, unlike the choice strings, where the same option is
    // written 1:1.
    walk.setChosen(0, true);
    QVERIFY(walk.next());
    walk.setChosen(0, true);
    QVERIFY(walk.next());
    QCOMPARE(walk.currentGroup().id, QStringLiteral("2000"));
    walk.setChosen(0, true); // "Да": cats 1, jump to 2002
    QCOMPARE(walk.nextMove().type, Walk::Move::Jump);
    QVERIFY(walk.next());
    walk.setChosen(0, true);
    // Assignments and scale values already reflect a choice before next() is called. Here extra is
    // 2: one from group 2000 and one from this group.
    QCOMPARE(walk.assignments().value(QStringLiteral("cats")), QStringLiteral("2"));
    QCOMPARE(walk.scaleValues().value(QStringLiteral("extra")), 2.0);
    QVERIFY(!walk.canFinish());

    walk.back();
    QCOMPARE(walk.currentGroup().id, QStringLiteral("2000"));
    // The group is as it was left, and what was chosen after it is gone.
    QVERIFY(walk.isChosen(0));
    // Stepping back brings back the replaced value 1 and takes extra from 2 to 1, as if group 2002
    // had not been answered.
    QCOMPARE(walk.assignments().value(QStringLiteral("cats")), QStringLiteral("1"));
    QCOMPARE(walk.scaleValues().value(QStringLiteral("extra")), 1.0);
    // Choosing "Нет" takes the one choice of the question, and no option jumps any more.
    walk.setChosen(1, true);
    QVERIFY(!walk.isChosen(0));
    // nextMove() looks ahead without moving: it now points at 2001, while the path still holds the
    // three groups 1, 1101 and 2000.
    QCOMPARE(walk.nextMove().type, Walk::Move::Continue);
    QCOMPARE(walk.course().groups.at(walk.nextMove().group).id, QStringLiteral("2001"));
    QCOMPARE(walk.path().size(), 3);
}

// A scale counts the chosen options that name it, a typed value counts as itself, and a number
// assigned to the scale's name replaces what was counted.
void TestWalk::scaleValues_data()
{
    // The last column tells whether "Общительный" is reported. In this fixture a value of 2 is not
    // enough and 3 is, unlike walk.xml, where 2 already brings that text.
    QTest::addColumn<QString>("choices");
    QTest::addColumn<double>("extra");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing chosen") << "2000:1=0" << 0.0 << false;
    QTest::newRow("each chosen option adds one") << "2000:2,2000:3" << 2.0 << false;
    QTest::newRow("a typed value adds itself") << "2000:1=2.5,2000:2" << 3.5 << true;
    QTest::newRow("a negative value") << "2000:1=-4,2000:2" << -3.0 << false;
    // The count alone would be 2 + 1 = 3; the assigned 7 stands in its place and is not added to
    // it.
    QTest::newRow("a number assigned replaces the count") << "2000:1=2,2000:2,2000:4" << 7.0 << true;
    // The typed 1 and two chosen options make 3, and the word assigned by option 5 cannot stand in
    // for a number.
    QTest::newRow("a word assigned leaves the count") << "2000:1=1,2000:2,2000:3,2000:5" << 3.0 << true;
}

void TestWalk::scaleValues()
{
    QFETCH(QString, choices);
    QFETCH(double, extra);
    QFETCH(bool, shown);
    Walk walk(walkFixture(QStringLiteral("scales.xml")));
    QList<WalkChoices::Choice> parsed;
    QString error;
    // The prefix picks the sphere and the goal, which brings the walk to group 2000, where the
    // rows begin.
    QVERIFY2(WalkChoices::parse(QStringLiteral("1:1,1101:1,") + choices, &parsed, &error), qPrintable(error));
    QStringList lines;
    QVERIFY2(WalkChoices::play(walk, parsed, &lines, &error), qPrintable(error));
    QCOMPARE(walk.scaleValues().value(QStringLiteral("extra")), extra);
    // contains() compares whole lines, so the two leading spaces belong to the match. If the
    // report's indentation changed, rows expecting false would still pass and only those expecting
    // true would fail.
    QCOMPARE(lines.contains(QStringLiteral("  Общительность: Общительный.")), shown);
}

void TestWalk::gendered_data()
{
    QTest::addColumn<QString>("male");
    QTest::addColumn<QString>("female");
    QTest::addColumn<bool>("woman");
    QTest::addColumn<QString>("shown");
    QTest::newRow("man") << "Он" << "Она" << false << "Он";
    QTest::newRow("woman") << "Он" << "Она" << true << "Она";
    // Spaces alone count as blank, and the fallback works both ways, so a respondent sees a text
    // as long as either form has one.
    QTest::newRow("woman, female text blank") << "Он" << "  " << true << "Он";
    QTest::newRow("man, male text blank") << "" << "Она" << false << "Она";
}

void TestWalk::gendered()
{
    QFETCH(QString, male);
    QFETCH(QString, female);
    QFETCH(bool, woman);
    QFETCH(QString, shown);
    QCOMPARE(Walk::gendered(male, female, woman ? Walk::Gender::Female : Walk::Gender::Male), shown);
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file below is
// included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWalk)
#include "tst_walk.moc"
