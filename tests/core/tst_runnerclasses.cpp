// The four runner classes generated from a test document, run by PHP the way the web runner runs
// them: the files are saved as the publication saves them (windows-1251, CR LF), their text is
// evaluated after small stand-ins of the runner's own classes (tests/data/runner/stubs.php), and
// the harness reports what the classes did.

#include "runnerharness.h"

#include "core/platform/windows1251.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using RunnerHarness::generate;
using RunnerHarness::lint;
using RunnerHarness::runAll;

// A helper's QVERIFY only leaves the helper; this leaves the test too.
#define CHECKED(call)                                                                                \
    do {                                                                                             \
        call;                                                                                        \
        if (QTest::currentTestFailed())                                                              \
            return;                                                                                  \
    } while (false)

// The content goes in exactly as given, so callers must already have written it as XML: an arrow
// inside an attribute is typed as -&gt; and a less-than sign as &lt;. With an empty string the
// result is a bare root element, which is the empty document of emptyTest and outputShapes.
QString document(const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<test>\n") + content
           + QStringLiteral("\n</test>\n");
}

// The hostile fixture is stored as the export writes documents: windows-1251 with CR LF.
QString fixture(const QString &name)
{
    // The path is joined by the compiler from adjacent literals, so KV_TEST_DATA must expand to a
    // string literal, without a trailing slash.
    QFile file(QStringLiteral(KV_TEST_DATA "/runner/") + name);
    // A file that can't be opened gives an empty string instead of a failure here, so each caller
    // has to check for emptiness before using the result. Opening without the Text flag leaves the
    // line ends as they are stored.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Windows1251::decode(file.readAll());
}

// Builds one profile for the request, used both for "self" and for the entries of "users". The id
// comes back in the reports as a key, so id 2 is looked up as "u2". The other profiles are given
// an empty goal, because the goal that selects the case is the one of "self".
QJsonObject respondent(int id, const QString &goal, const QJsonObject &scales = QJsonObject(),
                       const QString &role = QStringLiteral("user"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("goal"), goal},
                       {QStringLiteral("role"), role},
                       {QStringLiteral("scales"), scales}};
}

// QJsonDocument accepts only an array or an object at the top, so the text is wrapped in brackets
// and the first element taken out again. Text that doesn't parse gives an undefined value, whose
// toArray() and toObject() are empty, so a broken report fails against an expectation that has
// content.
QJsonValue json(const QString &text)
{
    return QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8()).array().at(0);
}

// Wraps the value in an array for the same reason as json(), so null and plain strings can be
// written too. Comparing the resulting texts makes a failed QCOMPARE print both sides in a
// readable form.
QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

}

// Qt Test calls the private slots as tests and takes the rows for a slot from the one with the
// same name plus _data, so the two must be renamed together. The class has no fields: each test
// builds its own document and request, runs them and compares the report, and no test depends on
// another having run.
class TestRunnerClasses : public QObject
{
    Q_OBJECT

private slots:
    void outputShapes_data();
    void outputShapes();
    void emptyTest();
    void scaleDefinitions_data();
    void scaleDefinitions();
    void scaleProviderMembers();
    void recordsInGoalOrder();
    void comparisonConditions_data();
    void comparisonConditions();
    void matchingProfiles();
    void textConditions_data();
    void textConditions();
    void textFiling_data();
    void textFiling();
    void casesOnlyWhereThereIsSomethingToDo();
    void scriptComesBeforeCalculations();
    void hostileDocument();
    void longTextsFullOfQuotes();
};

// Two documents times four classes give eight rows. The stylesheet's resource name and the class
// name are separate columns because the first is needed to generate the source and the second only
// to check its syntax.
void TestRunnerClasses::outputShapes_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");

    const QString empty = document(QString());
    const QString hostile = fixture(QStringLiteral("hostile.xml"));
    // A failure in a data function keeps the test itself from running, so an unreadable fixture is
    // reported here and isn't passed on as an empty document under the name "hostile".
    QVERIFY(!hostile.isEmpty());
    // Both pairs have to deduce to the same type for the braced list to compile. The literals
    // decay to const char *, which is also what the %s of addRow needs, so a QString can't be put
    // in their place.
    for (const auto &[name, xml] : {std::pair{"empty", empty}, std::pair{"hostile", hostile}}) {
        // The end of the source is compared exactly. DBUtils and ScaleProvider finish with the
        // closing brace, Comparer and Interpreter with the PHP end tag. A line break after either
        // would make the last piece of the split an empty string and fail the row.
        const QString brace = QStringLiteral("}");
        const QString tag = QStringLiteral("?>");
        QTest::addRow("DBUtils %s", name) << QStringLiteral("TRANSFORMDBUTILS_XSL") << QStringLiteral("DBUtils")
                                          << xml << QStringLiteral("class DBUtils {") << brace;
        // This is the one class whose source starts with a comment line and not with the class
        // declaration.
        QTest::addRow("ScaleProvider %s", name)
            << QStringLiteral("TRANSFORMSCALEPROVIDER_XSL") << QStringLiteral("ScaleProvider") << xml
            << QStringLiteral("//данный файл содержит определения шкал") << brace;
        QTest::addRow("Comparer %s", name) << QStringLiteral("TRANSFORMCOMPARER_XSL") << QStringLiteral("Comparer")
                                           << xml << QStringLiteral("class Comparer {") << tag;
        QTest::addRow("Interpreter %s", name)
            << QStringLiteral("TRANSFORMINTERPRETER_XSL") << QStringLiteral("Interpreter") << xml
            << QStringLiteral("class Interpreter {") << tag;
    }
}

void TestRunnerClasses::outputShapes()
{
    QFETCH(QString, resource);
    QFETCH(QString, className);
    QFETCH(QString, xml);
    QFETCH(QString, firstLine);
    QFETCH(QString, lastLine);

    // The result is a new constant, and CHECKED would shut its declaration up in the macro's own
    // block. That is why the check for a failure inside generate() is written out here.
    const QString source = generate(resource, xml);
    if (QTest::currentTestFailed())
        return;
    // Splitting on the full CR LF also checks the line ends: with bare line feeds the whole source
    // would stay one piece, and the comparison of the first line would fail.
    const QStringList lines = source.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), lastLine);
    // The hostile document's texts hold "<?php" inside literals, never as a line of its own.
    QVERIFY(!lines.contains(QStringLiteral("<?php")));
    // Nothing follows this call, so a failure inside it needs no CHECKED to leave the test.
    lint(className, source);
}

void TestRunnerClasses::emptyTest()
{
    // The variable is declared before the macro because CHECKED puts its argument in a block of
    // its own. The commas of the call stand inside runAll's parentheses, so the preprocessor still
    // sees a single argument.
    RunnerHarness::Run run;
    CHECKED(run = runAll(document(QString()), QJsonObject{{QStringLiteral("self"), respondent(1, QString())}}));
    QVERIFY(run.array("records").isEmpty());
    // The default of -1 tells a count that was never reported from a real zero, so a report
    // without this key can't pass as an empty one.
    QCOMPARE(run.result.value(QStringLiteral("recordsAfterRerun")).toInt(-1), 0);
    QVERIFY(run.object("definitions").isEmpty());
    QVERIFY(run.object("session").isEmpty());
    QVERIFY(run.object("forSelf").isEmpty());
}

// The definition column is the exact JSON of a PHP array: caption, type, then either the list of
// values or the map of ranges, then the group. The ranges column holds the six bounds in a fixed
// order, all null when the scale isn't defined by ranges.
void TestRunnerClasses::scaleDefinitions_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("ranges"); // low min, low max, avg min, avg max, high min, high max

    const QString noRanges = QStringLiteral("[null,null,null,null,null,null]");
    // The empty value in the middle must keep its place: dropping it would move "нет" from index 2
    // to index 1.
    QTest::newRow("values")
        << QStringLiteral("<scale name=\"s\" caption=\"Шкала\" type=\"list\"><value>да</value><value></value><value>нет</value></scale>")
        << QStringLiteral("[\"Шкала\",\"list\",[\"да\",\"\",\"нет\"]]") << noRanges;
    QTest::newRow("values in a group")
        << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"list\" scale-group=\"g\"><value>a</value></scale>")
        << QStringLiteral("[\"C\",\"list\",[\"a\"],\"g\"]") << noRanges;
    // A scale that has both keeps only its values, and its range bounds are then reported as null
    // just as if the low element weren't there.
    QTest::newRow("values win over ranges")
        << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"t\"><low min=\"0\" max=\"3\"/><value>a</value></scale>")
        << QStringLiteral("[\"C\",\"t\",[\"a\"]]") << noRanges;
    // The document gives high, avg, low, while the definition must come out as low, avg, high. The
    // bounds stay strings, "0" and not 0.
    QTest::newRow("three ranges")
        << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"num\"><high min=\"7\" max=\"10\"/><avg min=\"4\" max=\"6\"/>"
                          "<low min=\"0\" max=\"3\"/></scale>")
        << QStringLiteral("[\"C\",\"num\",{\"low\":{\"min\":\"0\",\"max\":\"3\"},\"avg\":{\"min\":\"4\",\"max\":\"6\"},"
                          "\"high\":{\"min\":\"7\",\"max\":\"10\"}}]")
        << QStringLiteral("[\"0\",\"3\",\"4\",\"6\",\"7\",\"10\"]");
    // One range is enough for all three to be written. The low range, which has no element, and
    // the avg minimum, which is an empty attribute, both come out as "", so the definition doesn't
    // tell the two cases apart.
    QTest::newRow("no low range, in a group")
        << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"num\" scale-group=\"g\"><high min=\"7\" max=\"10\"/>"
                          "<avg min=\"\" max=\"6\"/></scale>")
        << QStringLiteral("[\"C\",\"num\",{\"low\":{\"min\":\"\",\"max\":\"\"},\"avg\":{\"min\":\"\",\"max\":\"6\"},"
                          "\"high\":{\"min\":\"7\",\"max\":\"10\"}},\"g\"]")
        << QStringLiteral("[\"\",\"\",\"\",\"6\",\"7\",\"10\"]");
    QTest::newRow("avg range only")
        << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"num\"><avg min=\"4\" max=\"6\"/></scale>")
        << QStringLiteral("[\"C\",\"num\",{\"low\":{\"min\":\"\",\"max\":\"\"},\"avg\":{\"min\":\"4\",\"max\":\"6\"},"
                          "\"high\":{\"min\":\"\",\"max\":\"\"}}]")
        << QStringLiteral("[\"\",\"\",\"4\",\"6\",\"\",\"\"]");
    // Without values, ranges or a group the array simply ends after the type.
    QTest::newRow("neither") << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"t\"/>")
                             << QStringLiteral("[\"C\",\"t\"]") << noRanges;
    // The null holds the third place, so the group stays at index 3 as it does for scales with
    // values or ranges.
    QTest::newRow("neither, in a group") << QStringLiteral("<scale name=\"s\" caption=\"C\" type=\"t\" scale-group=\"g\"/>")
                                         << QStringLiteral("[\"C\",\"t\",null,\"g\"]") << noRanges;
}

void TestRunnerClasses::scaleDefinitions()
{
    QFETCH(QString, scale);
    QFETCH(QString, definition);
    QFETCH(QString, ranges);

    // The request is empty: definitions depend on the document alone, so no respondent is needed.
    RunnerHarness::Run run;
    CHECKED(run = runAll(document(scale), QJsonObject{}));
    // PHP's own JSON of the definition keeps the order of its keys.
    QCOMPARE(run.object("definitions").value(QStringLiteral("s")).toString(), definition);
    // The definition arrives as a string of JSON, but the ranges arrive as a JSON value. Both
    // sides are therefore written out by compact(), which removes any difference in spacing from
    // the expected text.
    QCOMPARE(compact(run.object("ranges").value(QStringLiteral("s"))), compact(json(ranges)));
}

void TestRunnerClasses::scaleProviderMembers()
{
    // Group A deliberately holds one scale of each kind: values, a range and neither. The three
    // scales without a group repeat the same kinds, so a lookup that handled only one of them
    // would leave gaps in the results.
    const QString xml = document(QStringLiteral(
        "<scale name=\"a1\" caption=\"Первая\" type=\"list\" scale-group=\"A\"><value>x</value></scale>\n"
        "<scale name=\"a2\" caption=\"Вторая\" type=\"num\" scale-group=\"A\"><low min=\"0\" max=\"1\"/></scale>\n"
        "<scale name=\"a3\" caption=\"Третья\" type=\"t\" scale-group=\"A\"/>\n"
        "<scale name=\"b1\" caption=\"Четвёртая\" type=\"list\" scale-group=\"B\"><value>y</value></scale>\n"
        "<scale name=\"n1\" caption=\"Пятая\" type=\"list\"><value>z</value></scale>\n"
        "<scale name=\"n2\" caption=\"Шестая\" type=\"num\"><high min=\"1\" max=\"2\"/></scale>\n"
        "<scale name=\"n3\" caption=\"Седьмая\" type=\"t\"/>"));
    // "C" is a group that no scale names, and the empty string checks that scales without a group
    // aren't counted as members of a group with an empty name.
    const QJsonObject request{{QStringLiteral("groups"),
                               QJsonArray{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QString()}}};
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, request));

    // The extra parentheses are for the preprocessor: commas between braces would otherwise split
    // the object into several macro arguments.
    QCOMPARE(run.object("counts"), (QJsonObject{{QStringLiteral("A"), 3}, {QStringLiteral("B"), 1},
                                               {QStringLiteral("C"), 0}, {QString(), 0}}));
    // These two lists run in parallel in document order, so a new scale must be added at the same
    // position in both.
    const QStringList names{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("b1"),
                            QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")};
    const QStringList captions{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья"),
                               QStringLiteral("Четвёртая"), QStringLiteral("Пятая"), QStringLiteral("Шестая"),
                               QStringLiteral("Седьмая")};
    QJsonObject session;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The records made by init_scales, found again by name and by caption.
        QCOMPARE(run.object("byName").value(names[i]).toString(), captions[i]);
        // Both lookups are reported under the scale's name, but this one searched by caption and
        // gives back the name it found.
        QCOMPARE(run.object("byCaption").value(names[i]).toString(), names[i]);
        session.insert(names[i], QStringLiteral("undefined"));
    }
    // The whole object is compared, so a session entry for anything other than the seven scales
    // fails as well. Its keys are sorted by QJsonObject, so the order in which entries were made
    // isn't tested.
    QCOMPARE(run.object("session"), session);
}

void TestRunnerClasses::recordsInGoalOrder()
{
    // Top goals stand before and between the groups in the document, yet come last.
    const QString xml = document(QStringLiteral(
        "<scale name=\"s1\" caption=\"Шкала 1\" type=\"t\"/><scale name=\"s2\" caption=\"Шкала 2\" type=\"t\"/>\n"
        "<goal name=\"top1\" caption=\"Верх 1\"/>\n"
        "<goalgroup name=\"gg1\" caption=\"Сфера 1\"><goal name=\"g1\" caption=\"Цель 1\"/><goal name=\"g2\" caption=\"Цель 2\"/></goalgroup>\n"
        "<goal name=\"top2\" caption=\"Верх 2\"/>\n"
        "<goalgroup name=\"gg2\" caption=\"Сфера 2\"><goal name=\"g3\" caption=\"Цель 3\"/></goalgroup>"));
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{}));
    // Scales come first, then each group followed at once by its own goals, then the goals outside
    // any group. So top1, the first goal in the document, is the eighth of nine records. The
    // fourth element of a goal is its group, and it is null for a top goal and for a group itself.
    const QJsonArray expected = json(QStringLiteral(
        "[[\"Scale\",\"s1\",\"Шкала 1\"],[\"Scale\",\"s2\",\"Шкала 2\"],"
        "[\"Goal\",\"gg1\",\"Сфера 1\",null],[\"Goal\",\"g1\",\"Цель 1\",\"gg1\"],[\"Goal\",\"g2\",\"Цель 2\",\"gg1\"],"
        "[\"Goal\",\"gg2\",\"Сфера 2\",null],[\"Goal\",\"g3\",\"Цель 3\",\"gg2\"],"
        "[\"Goal\",\"top1\",\"Верх 1\",null],[\"Goal\",\"top2\",\"Верх 2\",null]]")).toArray();
    QCOMPARE(compact(run.array("records")), compact(expected));
    // A second run finds every record and makes none.
    QCOMPARE(run.result.value(QStringLiteral("recordsAfterRerun")).toInt(), expected.size());
}

// The last column is 1 when the other profile must match and 0 when it must not. Sibling
// conditions are joined by "and", the members of an or group by "or".
void TestRunnerClasses::comparisonConditions_data()
{
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("s"); // the other profile's values of scales s and t
    QTest::addColumn<QString>("t");
    QTest::addColumn<int>("matches");

    // These end up inside a double-quoted attribute, so the arrow is written as an entity and the
    // PHP strings use single quotes.
    const QString s = QStringLiteral("$target-&gt;scale_value('s')");
    const QString t = QStringLiteral("$target-&gt;scale_value('t')");
    // Both values are filled in by one arg() call, so text brought in by the first can't be taken
    // for the second placeholder. The "no" attribute is left empty in every row.
    const auto compare = [](const QString &evaluate, const QString &yes) {
        return QStringLiteral("<compare evaluate=\"%1\" yes=\"%2\" no=\"\"/>").arg(evaluate, yes);
    };
    const auto any = [](const QString &compares) { return QStringLiteral("<or>%1</or>").arg(compares); };

    QTest::newRow("plain, equal") << compare(s, QStringLiteral("3")) << QStringLiteral("3") << QString() << 1;
    QTest::newRow("plain, other") << compare(s, QStringLiteral("3")) << QStringLiteral("4") << QString() << 0;
    // A yes without a bar is evaluated as PHP code: 1 + 2 gives 3, which the profile's value
    // meets. With bars, as in the next rows, the parts are plain texts and are written without
    // quotes.
    QTest::newRow("plain yes is an expression")
        << compare(s, QStringLiteral("1 + 2")) << QStringLiteral("3") << QString() << 1;
    QTest::newRow("alternatives, one met") << compare(s, QStringLiteral("a|b|c")) << QStringLiteral("b") << QString() << 1;
    QTest::newRow("alternatives, none met") << compare(s, QStringLiteral("a|b|c")) << QStringLiteral("d") << QString() << 0;
    // The text after the last bar counts as an alternative even when it is empty, so a profile
    // with an empty value is matched by "a|".
    QTest::newRow("alternatives, empty one met") << compare(s, QStringLiteral("a|")) << QString() << QString() << 1;
    // Without parentheses "x ?: 'none' == 'none'" would be true for any x.
    QTest::newRow("alternatives keep evaluate whole")
        << compare(QStringLiteral("$target-&gt;scale_value('s') ?: 'none'"), QStringLiteral("none|other"))
        << QStringLiteral("zzz") << QString() << 0;
    // An empty value is false in PHP, so the expression yields 'none', the first of the
    // alternatives. Together with the row before, this shows the comparison is made with the
    // result of the whole expression.
    QTest::newRow("alternatives keep evaluate whole, met")
        << compare(QStringLiteral("$target-&gt;scale_value('s') ?: 'none'"), QStringLiteral("none|other"))
        << QString() << QString() << 1;
    QTest::newRow("alternatives and plain, both met")
        << compare(s, QStringLiteral("a|b")) + compare(t, QStringLiteral("1")) << QStringLiteral("a") << QStringLiteral("1") << 1;
    // The first condition holds but t is 2 where 1 is wanted, so one unmet sibling is enough to
    // reject the profile.
    QTest::newRow("alternatives and plain, one met")
        << compare(s, QStringLiteral("a|b")) + compare(t, QStringLiteral("1")) << QStringLiteral("a") << QStringLiteral("2") << 0;
    QTest::newRow("or group, one met")
        << any(compare(s, QStringLiteral("1")) + compare(t, QStringLiteral("1"))) << QStringLiteral("0") << QStringLiteral("1") << 1;
    QTest::newRow("or group, none met")
        << any(compare(s, QStringLiteral("1")) + compare(t, QStringLiteral("1"))) << QStringLiteral("0") << QStringLiteral("0") << 0;
    // Here t is "y", the second alternative of the second member, so the bar form has to work
    // inside an or group too.
    QTest::newRow("or group with alternatives")
        << any(compare(s, QStringLiteral("1")) + compare(t, QStringLiteral("x|y"))) << QStringLiteral("0") << QStringLiteral("y") << 1;
    // Reads as s = 1 and (t = 1 or t = 2). The next row keeps t = 2 but sets s = 2, which would
    // still match if the compare were drawn into the group.
    QTest::newRow("compare and or group, met")
        << compare(s, QStringLiteral("1")) + any(compare(t, QStringLiteral("1")) + compare(t, QStringLiteral("2")))
        << QStringLiteral("1") << QStringLiteral("2") << 1;
    QTest::newRow("compare and or group, compare not met")
        << compare(s, QStringLiteral("1")) + any(compare(t, QStringLiteral("1")) + compare(t, QStringLiteral("2")))
        << QStringLiteral("2") << QStringLiteral("2") << 0;
    // Each group must hold by itself. With s = 1 and t = 3 the first is met and the second isn't,
    // so running both groups together into one "or" would wrongly give a match.
    QTest::newRow("two or groups, second not met")
        << any(compare(s, QStringLiteral("1")) + compare(s, QStringLiteral("2"))) + any(compare(t, QStringLiteral("1")) + compare(t, QStringLiteral("2")))
        << QStringLiteral("1") << QStringLiteral("3") << 0;
    QTest::newRow("two or groups, both met")
        << any(compare(s, QStringLiteral("1")) + compare(s, QStringLiteral("2"))) + any(compare(t, QStringLiteral("1")) + compare(t, QStringLiteral("2")))
        << QStringLiteral("2") << QStringLiteral("1") << 1;
    // A comparison that holds only a text sets no condition and so matches every profile. That
    // differs from a goal with no comparison element at all, which
    // casesOnlyWhereThereIsSomethingToDo expects to match nobody.
    QTest::newRow("nothing to compare") << QStringLiteral("<text mark_scale=\"s\" visible=\"\">т</text>") << QString() << QString() << 1;
    // A group without members counts as no condition. Treated as an "or" of nothing it would be
    // false and reject the profile.
    QTest::newRow("only an empty or group") << QStringLiteral("<or/>") << QString() << QString() << 1;
    // The empty groups stand on both sides of the compare, so neither may leave a joining operator
    // behind with nothing next to it, which PHP would refuse to parse.
    QTest::newRow("empty or group before a compare, met")
        << QStringLiteral("<or/>") + compare(s, QStringLiteral("1")) + QStringLiteral("<or/>") << QStringLiteral("1") << QString() << 1;
    QTest::newRow("empty or group before a compare, not met")
        << QStringLiteral("<or/>") + compare(s, QStringLiteral("1")) << QStringLiteral("2") << QString() << 0;
    QTest::newRow("empty or group beside a full one")
        << QStringLiteral("<or/>") + any(compare(t, QStringLiteral("1"))) << QString() << QStringLiteral("1") << 1;
    // The calculation turns s = 3 into $d = 6, so it has to run before the condition that reads
    // $d.
    QTest::newRow("calculation used by a compare")
        << QStringLiteral("<calc name=\"d\" func=\"kv_twice\" args=\"%1\"/>").arg(s) + compare(QStringLiteral("$d"), QStringLiteral("6"))
        << QStringLiteral("3") << QString() << 1;
}

void TestRunnerClasses::comparisonConditions()
{
    QFETCH(QString, comparison);
    QFETCH(QString, s);
    QFETCH(QString, t);
    QFETCH(int, matches);

    const QString xml = document(QStringLiteral("<goalgroup name=\"gg\" caption=\"Сфера\"><goal name=\"g\" caption=\"Цель\">"
                                                "<comparison>%1</comparison></goal></goalgroup>").arg(comparison));
    // Only the other profile has values for s and t. A condition that read them from the
    // respondent would find nothing and spoil the rows that expect a match on a value.
    const QJsonObject request{
        {QStringLiteral("self"), respondent(1, QStringLiteral("g"))},
        {QStringLiteral("users"), QJsonArray{respondent(2, QString(), {{QStringLiteral("s"), s}, {QStringLiteral("t"), t}})}}};
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, request));
    // A profile that is absent from the report reads as -1, which is neither of the expected
    // results, so "not reported" can't pass as "not matched".
    QCOMPARE(run.object("match").value(QStringLiteral("u2")).toInt(-1), matches);
}

void TestRunnerClasses::matchingProfiles()
{
    const QString xml = document(QStringLiteral(
        "<goalgroup name=\"gg\" caption=\"Сфера\">"
        "<goal name=\"g\" caption=\"Цель\"><comparison><compare evaluate=\"$target-&gt;scale_value('s')\" yes=\"1\"/></comparison></goal>"
        "<goal name=\"other\" caption=\"Другая\"><comparison><compare evaluate=\"$target-&gt;scale_value('s')\" yes=\"2\"/></comparison></goal>"
        "</goalgroup>"));
    // Goal "g" wants s = 1 and goal "other" wants s = 2, so these two sets of values divide the
    // same users between the goals.
    const QJsonObject one{{QStringLiteral("s"), 1}};
    const QJsonObject two{{QStringLiteral("s"), 2}};
    // All but user 4 meet the condition of goal "g". User 1 is the respondent and user 3 is an
    // admin, so both must be dropped for reasons other than their values, which leaves 2 and 5.
    const QJsonArray users{respondent(1, QString(), one), respondent(2, QString(), one),
                           respondent(3, QString(), one, QStringLiteral("admin")), respondent(4, QString(), two),
                           respondent(5, QString(), one)};
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("g"), one)},
                                          {QStringLiteral("users"), users}}));
    // Users only, the respondent left out, in the order loaded.
    QCOMPARE(run.array("matches"), (QJsonArray{2, 5}));

    // With the same users but the other goal only user 4 is left, which shows that the
    // respondent's goal selects the condition.
    RunnerHarness::Run otherGoal;
    CHECKED(otherGoal = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("other"), one)},
                                                {QStringLiteral("users"), users}}));
    QCOMPARE(otherGoal.array("matches"), (QJsonArray{4}));

    // A goal name the document doesn't contain must give no matches, even though every user has a
    // value for s.
    RunnerHarness::Run unknownGoal;
    CHECKED(unknownGoal = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("none"), one)},
                                                  {QStringLiteral("users"), users}}));
    QVERIFY(unknownGoal.array("matches").isEmpty());
}

// The column "visible" takes three forms: a range on a scale, a range on a PHP variable, and a PHP
// expression in which a single = means equality. Range bounds are inclusive, and either may be
// left out.
void TestRunnerClasses::textConditions_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("s"); // the respondent's value of scale s
    QTest::addColumn<int>("x"); // $x as the interpretation's script sets it
    QTest::addColumn<bool>("shown");

    QTest::newRow("[..3] at 3") << QStringLiteral("s[..3]") << 3 << 0 << true;
    QTest::newRow("[..3] at 4") << QStringLiteral("s[..3]") << 4 << 0 << false;
    QTest::newRow("[7..] at 7") << QStringLiteral("s[7..]") << 7 << 0 << true;
    QTest::newRow("[7..] at 6") << QStringLiteral("s[7..]") << 6 << 0 << false;
    QTest::newRow("[2..5] at 2") << QStringLiteral("s[2..5]") << 2 << 0 << true;
    QTest::newRow("[2..5] at 5") << QStringLiteral("s[2..5]") << 5 << 0 << true;
    QTest::newRow("[2..5] at 1") << QStringLiteral("s[2..5]") << 1 << 0 << false;
    QTest::newRow("[2..5] at 6") << QStringLiteral("s[2..5]") << 6 << 0 << false;
    // The respondent has 3 for s and no value for u. The text would be shown if the range were
    // tested against the wrong scale.
    QTest::newRow("other scale's range") << QStringLiteral("u[2..5]") << 3 << 0 << false;
    QTest::newRow("$x=2, equal") << QStringLiteral("$x=2") << 0 << 2 << true;
    // If = were left as a PHP assignment, the condition would set $x to 2 and be true for any
    // value. This row, with $x = 3, would then show the text.
    QTest::newRow("$x=2, other") << QStringLiteral("$x=2") << 0 << 3 << false;
    QTest::newRow("$x>=2, above") << QStringLiteral("$x>=2") << 0 << 3 << true;
    QTest::newRow("$x>=2, below") << QStringLiteral("$x>=2") << 0 << 1 << false;
    // A less-than sign isn't allowed in an XML attribute, so it is written as an entity here,
    // while the greater-than sign of the rows above may stand as it is.
    QTest::newRow("$x<=2, above") << QStringLiteral("$x&lt;=2") << 0 << 3 << false;
    QTest::newRow("$x==2, equal") << QStringLiteral("$x==2") << 0 << 2 << true;
    QTest::newRow("$x!=2, equal") << QStringLiteral("$x!=2") << 0 << 2 << false;
    // The != must stay intact while the later single = still becomes a comparison. With $x = 2 the
    // first part is false and 2 = 5 is false too. Read as an assignment, the second part would
    // yield 5, which is true, and show the text.
    QTest::newRow("$x != 2 and then =") << QStringLiteral("$x != 2 || $x = 5") << 0 << 2 << false;
    QTest::newRow("expression, true") << QStringLiteral("$x > 1 &amp;&amp; $x &lt; 5") << 0 << 3 << true;
    QTest::newRow("expression, false") << QStringLiteral("$x > 1 &amp;&amp; $x &lt; 5") << 0 << 5 << false;
    QTest::newRow("$x[1..3] inside") << QStringLiteral("$x[1..3]") << 0 << 2 << true;
    QTest::newRow("$x[1..3] outside") << QStringLiteral("$x[1..3]") << 0 << 4 << false;
    QTest::newRow("$x[..3] outside") << QStringLiteral("$x[..3]") << 0 << 4 << false;
    // No condition means the text is shown, and a condition made only of spaces counts as none.
    QTest::newRow("empty") << QString() << 0 << 0 << true;
    QTest::newRow("blank") << QStringLiteral("  ") << 0 << 0 << true;
}

void TestRunnerClasses::textConditions()
{
    QFETCH(QString, visible);
    QFETCH(int, s);
    QFETCH(int, x);
    QFETCH(bool, shown);

    // The script gives $x its value before the text's condition reads it. Rows on a scale's range
    // ignore $x, and rows on $x ignore s, so the unused column is simply 0.
    const QString xml = document(
        QStringLiteral("<goalgroup name=\"gg\" caption=\"Сфера\"><goal name=\"g\" caption=\"Цель\"><interpretation>"
                       "<script>$x = %1;</script><text mark_scale=\"s\" visible=\"%2\">Показан</text>"
                       "</interpretation></goal></goalgroup>")
            .arg(x)
            .arg(visible));
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("g"), {{QStringLiteral("s"), s}})}}));
    // A hidden text must leave no entry at all, not an entry with an empty string. Shown texts are
    // keyed by "caption:" and the name given in mark_scale.
    const QJsonObject expected = shown ? QJsonObject{{QStringLiteral("caption:s"), QStringLiteral("Показан")}} : QJsonObject();
    QCOMPARE(run.object("forSelf"), expected);
}

// Shows what happens when several texts go to the same scale: they are joined in document order,
// and the rows settle when a text that is already there is added again.
void TestRunnerClasses::textFiling_data()
{
    QTest::addColumn<QString>("content"); // the goal's group or the goal itself
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("expected");

    const auto text = [](const QString &scale, const QString &visible, const QString &body) {
        return QStringLiteral("<text mark_scale=\"%1\" visible=\"%2\">%3</text>").arg(scale, visible, body);
    };
    const QString s = QStringLiteral("s");
    // The respondent has s = 5, so this range is met in every row. The other profile has no value
    // for s, so in the comparison rows too the range is tested against the respondent.
    const QString range = QStringLiteral("s[1..]");
    const QString repeated = text(s, range, QStringLiteral("Альфа")) + text(s, range, QStringLiteral("Альфа"))
                             + text(s, range, QStringLiteral("Бета"));

    // A text is skipped when the filed text already contains it anywhere. Альфа and Бета are
    // filed; the second Альфа and Аль are found at position 0, which PHP's loose tests treat as
    // false, and ета is found inside Бета. The result for s is АльфаБета, while Гамма goes to its
    // own scale.
    QTest::newRow("interpretation: appended once, also at position 0")
        << QStringLiteral("<goalgroup name=\"gg\" caption=\"Сфера\"><goal name=\"g\" caption=\"Цель\"><interpretation>%1"
                          "</interpretation></goal></goalgroup>")
               .arg(text(s, QString(), QStringLiteral("Альфа")) + text(s, range, QStringLiteral("Бета"))
                    + text(s, QString(), QStringLiteral("Альфа")) + text(s, QString(), QStringLiteral("Аль"))
                    + text(s, QStringLiteral("$x=1"), QStringLiteral("ета")) + text(QStringLiteral("u"), QString(), QStringLiteral("Гамма")))
        << QStringLiteral("for_self")
        << QStringLiteral("{\"caption:s\":\"АльфаБета\",\"caption:u\":\"Гамма\"}");
    QTest::newRow("comparison of a goal in a group: appended once")
        << QStringLiteral("<goalgroup name=\"gg\" caption=\"Сфера\"><goal name=\"g\" caption=\"Цель\"><comparison>%1"
                          "</comparison></goal></goalgroup>")
               .arg(repeated)
        << QStringLiteral("for_target") << QStringLiteral("{\"caption:s\":\"АльфаБета\"}");
    // The same three texts as in the row above give АльфаАльфаБета here, because a top goal's
    // scale range doesn't look for what is already filed. The difference between grouped and top
    // goals is fixed by this pair of rows, so a change that unites the two paths will show up
    // here.
    QTest::newRow("comparison of a top goal: a scale's range appends each time")
        << QStringLiteral("<goal name=\"g\" caption=\"Цель\"><comparison>%1</comparison></goal>").arg(repeated)
        << QStringLiteral("for_target") << QStringLiteral("{\"caption:s\":\"АльфаАльфаБета\"}");
    // Also a top goal, but conditions that are an expression or empty do look for an existing
    // text, so three times Альфа leaves one.
    QTest::newRow("comparison of a top goal: an expression appends once")
        << QStringLiteral("<goal name=\"g\" caption=\"Цель\"><comparison>%1</comparison></goal>")
               .arg(text(s, QStringLiteral("$x=1"), QStringLiteral("Альфа")) + text(s, QStringLiteral("$x=1"), QStringLiteral("Альфа"))
                    + text(s, QString(), QStringLiteral("Альфа")))
        << QStringLiteral("for_target") << QStringLiteral("{\"caption:s\":\"Альфа\"}");
}

void TestRunnerClasses::textFiling()
{
    QFETCH(QString, content);
    QFETCH(QString, function);
    QFETCH(QString, expected);

    // The "$x=1" conditions need $x: the interpretation sets it in its script, a comparison (which
    // has no script) through a calculation.
    QString xml = content;
    // Each row contains only one of the two tags, so just one of these replacements takes effect
    // and the other leaves the text alone.
    xml.replace(QStringLiteral("<interpretation>"), QStringLiteral("<interpretation><script>$x = 1;</script>"));
    // PHP's own abs() of 1 is 1, which makes it a plain way to set $x without a script.
    xml.replace(QStringLiteral("<comparison>"), QStringLiteral("<comparison><calc name=\"x\" func=\"abs\" args=\"1\"/>"));
    RunnerHarness::Run run;
    CHECKED(run = runAll(document(xml),
                         QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("g"), {{QStringLiteral("s"), 5}})},
                                     {QStringLiteral("users"), QJsonArray{respondent(2, QString())}}}));
    // Texts for the respondent are reported directly, while texts about others are reported per
    // user, so the second form needs one more lookup under "u2".
    const QJsonObject filed = function == QLatin1String("for_self")
                                  ? run.object("forSelf")
                                  : run.object("forTarget").value(QStringLiteral("u2")).toObject();
    QCOMPARE(filed, json(expected).toObject());
}

void TestRunnerClasses::casesOnlyWhereThereIsSomethingToDo()
{
    // The first goal has a text but no comparison. The second has calculations in both sections
    // but no text and no condition, so each class meets a goal for which it might have nothing to
    // do.
    const QString xml = document(QStringLiteral(
        "<goalgroup name=\"gg\" caption=\"Сфера\">"
        "<goal name=\"nocomparison\" caption=\"Без сравнения\"><interpretation>"
        "<text mark_scale=\"s\" visible=\"\">Текст</text></interpretation></goal>"
        "<goal name=\"calconly\" caption=\"Только расчёты\">"
        "<interpretation><calc name=\"a\" func=\"kv_touch\" args=\"'interpretation'\"/></interpretation>"
        "<comparison><calc name=\"b\" func=\"kv_touch\" args=\"'comparison'\"/></comparison></goal>"
        "</goalgroup>"));
    const QJsonArray users{respondent(2, QString())};

    // A goal without comparisons has no case: a case without conditions would match everyone.
    RunnerHarness::Run noComparison;
    CHECKED(noComparison = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("nocomparison"))},
                                                   {QStringLiteral("users"), users}}));
    // The default of -1 makes sure user 2 was really reported as not matching and wasn't just left
    // out.
    QCOMPARE(noComparison.object("match").value(QStringLiteral("u2")).toInt(-1), 0);
    QCOMPARE(noComparison.object("forSelf"), (QJsonObject{{QStringLiteral("caption:s"), QStringLiteral("Текст")}}));

    // Calculations without texts have no case in the interpreter; the comparer runs its own.
    RunnerHarness::Run calcOnly;
    CHECKED(calcOnly = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("calconly"))},
                                               {QStringLiteral("users"), users}}));
    // A comparison element that holds only a calculation does get a case, and having no conditions
    // it matches user 2.
    QCOMPARE(calcOnly.object("match").value(QStringLiteral("u2")).toInt(-1), 1);
    // The second argument prints the reported calls when the list isn't empty, so a failure names
    // the calculation that ran.
    QVERIFY2(calcOnly.array("touched").isEmpty(), QJsonDocument(calcOnly.array("touched")).toJson().constData());
    QVERIFY(calcOnly.object("forSelf").isEmpty());
    // The generated text itself is searched, because a case that did nothing would go unnoticed in
    // the results. The goal's name must therefore not occur in the Interpreter for any other
    // reason.
    QVERIFY(!calcOnly.sources.value(QStringLiteral("Interpreter")).contains(QStringLiteral("calconly")));
}

void TestRunnerClasses::scriptComesBeforeCalculations()
{
    // The script stands last in the document but has to run first: it sets $x to 21, the
    // calculation makes $y = 42 from it, and only then is the text's condition $y=42 true. The
    // script's second statement has quotes and a line of its own, which must reach PHP as code and
    // not escaped as if it were a text.
    const QString xml = document(QStringLiteral(
        "<goal name=\"g\" caption=\"Цель\"><interpretation>"
        "<calc name=\"y\" func=\"kv_twice\" args=\"$x\"/>"
        "<text mark_scale=\"s\" visible=\"$y=42\">Сорок два</text>"
        "<script>$x = 21;\n$z = 'не помеха';</script>"
        "</interpretation></goal>"));
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("g"))}}));
    QCOMPARE(run.object("forSelf"), (QJsonObject{{QStringLiteral("caption:s"), QStringLiteral("Сорок два")}}));
}

void TestRunnerClasses::hostileDocument()
{
    const QString xml = fixture(QStringLiteral("hostile.xml"));
    QVERIFY(!xml.isEmpty());

    // These names must agree with the fixture character for character, as they serve both as keys
    // in the request and as keys in the results. Several end in a backslash, which would swallow
    // the closing quote of a PHP literal if it weren't doubled.
    const QString scaleA = QStringLiteral("шкала 'A' \\ \"1\"");
    const QString range = QStringLiteral("диапазон\\");
    const QString group = QStringLiteral("группа \"Г\" \\ 'q'");
    const QString goal = QStringLiteral("цель \"1\" \\ 'a' $");
    const QString top = QStringLiteral("верх\\");
    const auto scales = [&](const QString &a, int r) { return QJsonObject{{scaleA, a}, {range, r}}; };
    // The four values try the alternatives: user 2 ends in a backslash, user 3 has the PHP end tag
    // and user 5 has quotes. User 4 has the same word as user 2 without the backslash and must not
    // match, which shows that the backslash is really compared.
    const QJsonArray users{respondent(2, QString(), scales(QStringLiteral("нет \\"), 2)),
                           respondent(3, QString(), scales(QStringLiteral("?>"), 2)),
                           respondent(4, QString(), scales(QStringLiteral("нет"), 2)),
                           respondent(5, QString(), scales(QStringLiteral("да 'x'"), 2))};
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, goal, scales(QString(), 2))},
                                          {QStringLiteral("users"), users}}));
    // The sources are keyed by class name. The macro returns from the whole test at the first
    // class that fails, not just from the loop.
    for (auto it = run.sources.cbegin(); it != run.sources.cend(); ++it)
        CHECKED(lint(it.key(), it.value()));

    const QString captionA = QStringLiteral("Подпись ?> <?php 'x' \"y\" \\ 5$");
    // The caption contains a CR LF that must survive into the record. The lookup by caption
    // further down depends on it, as it finds this scale only when the line break is the same on
    // both sides.
    const QString captionRange = QStringLiteral("Диапазон\r\nвторая строка 'x' \"");
    const QJsonArray records{
        QJsonArray{QStringLiteral("Scale"), scaleA, captionA},
        QJsonArray{QStringLiteral("Scale"), range, captionRange},
        QJsonArray{QStringLiteral("Goal"), group, QStringLiteral("Сфера ?> 100$"), QJsonValue::Null},
        QJsonArray{QStringLiteral("Goal"), goal, QStringLiteral("Цель <?php ?> 'b'"), group},
        QJsonArray{QStringLiteral("Goal"), top, QStringLiteral("Верх 'x' \"y\""), QJsonValue::Null}};
    QCOMPARE(run.array("records"), records);
    QCOMPARE(run.object("byName").value(scaleA).toString(), captionA);
    QCOMPARE(run.object("byCaption").value(range).toString(), range);

    const QJsonArray definitionA{captionA, QStringLiteral("тип'\\"),
                                 QJsonArray{QStringLiteral("один 'раз'"), QStringLiteral("два \"\\\" ?>"),
                                            QStringLiteral("<?php echo 1; ?>"), QStringLiteral("\\")},
                                 QStringLiteral("гр'уппа\\")};
    // The definition is parsed before it is compared, so the way PHP escapes these characters in
    // its JSON makes no difference, only the values they stand for.
    QCOMPARE(json(run.object("definitions").value(scaleA).toString()).toArray(), definitionA);
    // The scale has low and high ranges but no avg, so the two middle bounds are empty strings.
    // The others hold quotes, a backslash and a dollar sign, and these show that bounds are kept
    // as text and not turned into numbers.
    QCOMPARE(run.object("ranges").value(range).toArray(),
             (QJsonArray{QStringLiteral("0'"), QStringLiteral("3\\"), QString(), QString(), QStringLiteral("\"7"),
                         QStringLiteral("10$")}));
    QCOMPARE(run.object("session"), (QJsonObject{{scaleA, QStringLiteral("undefined")}, {range, QStringLiteral("undefined")}}));

    // The alternatives "да 'x'", "нет \" and "?>".
    QCOMPARE(run.object("match"), (QJsonObject{{QStringLiteral("u2"), 1}, {QStringLiteral("u3"), 1},
                                               {QStringLiteral("u4"), 0}, {QStringLiteral("u5"), 1}}));
    // The expected text for the first scale has a backslash right before its line break and a PHP
    // end and start tag in its second line, so it must come through as one literal without leaving
    // PHP mode.
    QCOMPARE(run.object("forSelf"),
             (QJsonObject{{QStringLiteral("caption:") + scaleA,
                           QStringLiteral("Текст \"в кавычках\" и 'апострофах' \\ черта\\\r\nвторая строка ?> <?php 5$")},
                          {QStringLiteral("caption:") + range, QStringLiteral("Низко 'н' \"н\" \\")}}));
    QCOMPARE(run.object("forTarget").value(QStringLiteral("u2")).toObject(),
             (QJsonObject{{QStringLiteral("caption:") + range, QStringLiteral("Сравнение 'a' \"b\" \\")}}));

    // The top goal's case is found by its name too.
    RunnerHarness::Run topGoal;
    // The respondent now has 9 for the second scale in place of 2, and the goal's name ends in a
    // backslash, so the case can be found only if the name was escaped correctly.
    CHECKED(topGoal = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, top, scales(QString(), 9))},
                                              {QStringLiteral("users"), users}}));
    QCOMPARE(topGoal.object("forTarget").value(QStringLiteral("u2")).toObject(),
             (QJsonObject{{QStringLiteral("caption:") + scaleA, QStringLiteral("Верх \"в\" \\ 'a'")}}));
}

void TestRunnerClasses::longTextsFullOfQuotes()
{
    // Far more characters to escape than libxslt allows nested template calls.
    const QString noise = QStringLiteral("'\"\\ш").repeated(2500);
    // Only the double quote needs replacing, because it would end the caption attribute.
    // Apostrophes and backslashes are ordinary characters in XML. The plain copy is kept for the
    // comparisons, since the parser turns the entities back into quotes.
    QString escapedForXml = noise;
    escapedForXml.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    // The one arg() call fills all three places, so the same 10,000 characters pass through as a
    // caption, as a value and as a text.
    const QString xml = document(QStringLiteral(
        "<scale name=\"s\" caption=\"%1\" type=\"t\"><value>%1</value></scale>"
        "<goal name=\"g\" caption=\"Цель\"><interpretation><text mark_scale=\"s\" visible=\"\">%1</text></interpretation></goal>")
                                     .arg(escapedForXml));
    RunnerHarness::Run run;
    CHECKED(run = runAll(xml, QJsonObject{{QStringLiteral("self"), respondent(1, QStringLiteral("g"))}}));
    // The scale is the first record, and its caption is the third element after the kind and the
    // name.
    QCOMPARE(run.array("records").at(0).toArray().at(2).toString(), noise);
    // The scale has no group, so the definition ends with the list of values.
    QCOMPARE(json(run.object("definitions").value(QStringLiteral("s")).toString()).toArray(),
             (QJsonArray{noise, QStringLiteral("t"), QJsonArray{noise}}));
    QCOMPARE(run.object("forSelf").value(QStringLiteral("caption:s")).toString(), noise);
}

// The main function made here creates a QCoreApplication, so the tests run without a display. The
// class is declared in a source file and not in a header, so its moc output has to be included
// below for the Q_OBJECT members to be defined.
QTEST_GUILESS_MAIN(TestRunnerClasses)
#include "tst_runnerclasses.moc"
