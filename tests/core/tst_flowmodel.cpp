/*
 * Reads flow models from small databases and compares their groups, edges and lookups with
 * expected lists. readModel() makes a file from Scheme, adds a row's own SQL and returns a model
 * that is used after the database is closed. edgesFrom() and describe() turn edges into short text
 * lines, so a failed comparison can be read directly. One test also writes the same database out
 * as XML and checks that the model gives the same ids, options and jumps in the same order.
 */
#include "core/flow/flowmodel.h"
#include "core/interchange/testxmlwriter.h"
#include "core/store/contentdatabase.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

// The flow read from a real file: the groups numbered as the export numbers them, and the
// jumps, goal choices and continuations between them.
class TestFlowModel : public QObject
{
    Q_OBJECT

private slots:
    void contentEdges_data();
    void contentEdges();
    void goalChoices();
    void agreesWithTheExport();
    void lookups();
};

namespace {

// Two motivations: the first with targets t (groups 2000, 2001, 2002) and u (group 3000), the
// second with target v, which has no groups. No group holds a question yet: each row adds its own.
const char *const Scheme =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked) "
    "values (2, 'Вторая', 'n', 'current_goal:n,x:1');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель т', 't');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Цель у', 'u');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (20, 2, 'Цель в', 'v');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'Первая', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, 'Вторая', ' 2001 ');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption, iCanExitFlag) "
    "values (102, 10, 'Третья', '2002', 1);"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (110, 11, 'Другая', '3000')";

// There is no default case, so a compiler that warns about unhandled enum values points here when
// a kind is added. The empty result is for a value outside the listed ones.
QString kindName(FlowEdge::Kind kind)
{
    switch (kind) {
    case FlowEdge::Kind::Jump: return QStringLiteral("jump");
    case FlowEdge::Kind::GoalChoice: return QStringLiteral("goal");
    case FlowEdge::Kind::Continuation: return QStringLiteral("next");
    }
    return {};
}

// "2000 -> 2002 jump 2": source, destination, kind and the number of options taking it;
// "missing" when the destination does not exist.
QString describe(const FlowModel &model, const FlowEdge &e)
{
    // The source is an index into groups(), while the destination is printed from the id the edge
    // carries, so a jump to a missing group still shows where it was meant to go.
    QString line = QStringLiteral("%1 -> %2 %3").arg(model.groups().at(size_t(e.from)).id, e.toId, kindName(e.kind));
    // Only jumps and goal choices print how many options take them; a continuation prints as plain
    // "next".
    if (e.kind != FlowEdge::Kind::Continuation)
        line += QStringLiteral(" %1").arg(e.options.size());
    // A negative index marks a destination that isn't among the groups. For the others the index
    // and the id must name the same group; if they disagree, the extra words make the comparison
    // with the expected line fail.
    if (e.to < 0)
        line += QStringLiteral(" missing");
    else if (model.groups().at(size_t(e.to)).id != e.toId)
        line += QStringLiteral(" wrong destination");
    return line;
}

// The folder and the connection are gone by the time a caller looks at the model, so the model
// must hold all it needs itself.
FlowModel readModel(const QString &extra, FlowModel::Reading reading = FlowModel::Reading::Whole)
{
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(Scheme));
    if (!extra.isEmpty())
        TestFolder::exec(folder.databasePath(), extra);
    ContentDatabase::openOrCreate(folder.databasePath());
    FlowModel model = FlowModel::read(ContentDatabase::connection(), reading);
    ContentDatabase::close();
    return model;
}

// Picks edges by the kind of the group they leave, keeping the model's order, so the tests check
// that order too.
QStringList edgesFrom(const FlowModel &model, FlowGroup::Kind kind)
{
    QStringList lines;
    for (const FlowEdge &e : model.edges()) {
        if (model.groups().at(size_t(e.from)).kind == kind)
            lines << describe(model, e);
    }
    return lines;
}

QStringList ids(const FlowModel &model)
{
    QStringList result;
    for (const FlowGroup &g : model.groups())
        result << g.id;
    return result;
}

}

void TestFlowModel::contentEdges_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("edges");

    // Gives group 100, whose code is 2000, one question with key 1000. A row that starts with it
    // only has to add answers.
    const QString q100 = QStringLiteral(
        "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 1, 'single');");
    // 2002 is the last of its target and 3000 stands alone in its own, so neither has an edge.
    QTest::newRow("groups without questions go on in order")
        << QString() << QStringList{"2000 -> 2001 next", "2001 -> 2002 next"};
    // '2002' and ' 2002' are the same destination once trimmed, so options 1 and 2 share an edge
    // with count 2. Every option jumps, so 2000 has no "next" edge to 2001.
    QTest::newRow("options jumping to one group make one edge")
        << q100 + "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values "
                  "(1, 1000, 1, '2002'), (2, 1000, 2, ' 2002'), (3, 1000, 3, '3000')"
        << QStringList{"2000 -> 2002 jump 2", "2000 -> 3000 jump 1", "2001 -> 2002 next"};
    // A jump made of blanks counts as none: option 2 adds the continuation to 2001 beside the jump
    // of option 1.
    QTest::newRow("an option without a jump goes on in order")
        << q100 + "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1000, 1, '2002'), "
                  "(2, 1000, 2, '  ')"
        << QStringList{"2000 -> 2002 jump 1", "2000 -> 2001 next", "2001 -> 2002 next"};
    // Question 1000 always jumps, but 1001 has no options at all, and that alone is enough to keep
    // the way on to 2001 open.
    QTest::newRow("a question without options goes on in order")
        << q100 + "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1001, 100, 2, 'value');"
                  "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1000, 1, '2002')"
        << QStringList{"2000 -> 2002 jump 1", "2000 -> 2001 next", "2001 -> 2002 next"};
    // Question 1003 has group -1 and belongs to list 1002 through iQListID, so its jump must be
    // credited to the list's group, 2000. The list row itself has no options but must not add a
    // continuation.
    QTest::newRow("a list's members jump from the list's group")
        << QStringLiteral("insert into questions (iQuestionID, iGroupID, iOrder, bList) values (1002, 100, 1, 1);"
                          "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType) "
                          "values (1003, -1, 1002, 1, 'single');"
                          "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1003, 1, '3000')")
        << QStringList{"2000 -> 3000 jump 1", "2001 -> 2002 next"};
    // The edge is kept with its unknown id instead of being dropped.
    QTest::newRow("a jump to a group that does not exist")
        << q100 + "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1000, 1, '9999')"
        << QStringList{"2000 -> 9999 jump 1 missing", "2001 -> 2002 next"};
    // The question sits in group 102, the last of target 10. Its option has no further group to go
    // to, and the order must not run over into group 3000 of the next target.
    QTest::newRow("the last group of a target goes nowhere in order")
        << "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 102, 1, 'single');"
           "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1000, 1, '')"
        << QStringList{"2000 -> 2001 next", "2001 -> 2002 next"};
    // Question 1001 has order 1 and comes before 1000; within it answer 3 has order 1 and comes
    // before answer 2. That gives 1, 2001, 3000, while key order would give 3000, 2001, 1. The
    // jump to 1 finds the start group, so it isn't marked missing.
    QTest::newRow("edges follow the order of questions and options, not of keys")
        << "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 2, 'single');"
           "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1001, 100, 1, 'single');"
           "insert into answers (iAnswerID, iQuestionID, iOrder, vcGoto) values (1, 1000, 1, '3000'), "
           "(2, 1001, 2, '2001'), (3, 1001, 1, '1')"
        << QStringList{"2000 -> 1 jump 1", "2000 -> 2001 jump 1", "2000 -> 3000 jump 1", "2001 -> 2002 next"};
}

void TestFlowModel::contentEdges()
{
    QFETCH(QString, script);
    QFETCH(QStringList, edges);
    // The checks read the ways alone, without the texts: they must find the same edges.
    for (const FlowModel::Reading reading : {FlowModel::Reading::Whole, FlowModel::Reading::Paths}) {
        const FlowModel model = readModel(script, reading);
        QCOMPARE(edgesFrom(model, FlowGroup::Kind::Content), edges);
    }
}

void TestFlowModel::goalChoices()
{
    const FlowModel model = readModel(QString());
    // The start comes first, then for each motivation its goal choice group followed by the groups
    // of its targets. 1102 stands last and alone because target v has no groups. The code ' 2001 '
    // from the database appears trimmed.
    QCOMPARE(ids(model), (QStringList{"1", "1101", "2000", "2001", "2002", "3000", "1102"}));
    // The second motivation's target has no group: its option leads nowhere.
    QCOMPARE(edgesFrom(model, FlowGroup::Kind::MotivationChoice),
             (QStringList{"1 -> 1101 goal 1", "1 -> 1102 goal 1"}));
    QCOMPARE(edgesFrom(model, FlowGroup::Kind::GoalChoice), (QStringList{"1101 -> 2000 goal 1", "1101 -> 3000 goal 1"}));

    const FlowGroup &start = model.groups().front();
    // The start holds a single question with one option for each motivation.
    QCOMPARE(start.questions.size(), size_t(1));
    QStringList conditions;
    for (const FlowOption &o : start.questions.front().options)
        conditions << o.ifChecked;
    // The first motivation has no vcIfChecked, so its condition is made from its name:
    // "current_goal:m". The second has its own text, which is passed on unchanged.
    QCOMPARE(conditions, (QStringList{"current_goal:m", "current_goal:n,x:1"}));
    // Index 1 is group 1101, the goal choice of the first motivation; its second option stands for
    // target u.
    const FlowGroup &second = model.groups().at(1);
    QCOMPARE(second.questions.front().options.at(1).ifChecked, QStringLiteral("current_goal:u"));

    // Index 4 is group 2002, the one stored with iCanExitFlag = 1. Its caption comes from
    // vcGroupText, whereas the column called vcGroupCaption supplies the id.
    const FlowGroup &last = model.groups().at(4);
    QVERIFY(last.testEnd);
    QCOMPARE(last.caption, QStringLiteral("Третья"));
    // The target and motivation of a group are positions in the model's own lists, not the
    // database keys 10 and 1.
    QCOMPARE(model.targets().at(size_t(last.target)).name, QStringLiteral("t"));
    QCOMPARE(model.motivations().at(size_t(last.motivation)).name, QStringLiteral("m"));
}

// The model's ids, option ids and jumps are the document's: read back from what the export
// writes for a test with lists, jumps and goal choices.
void TestFlowModel::agreesWithTheExport()
{
    // The orders are set against the keys on purpose: list 1002 comes before question 1000, and
    // answer 2 before answer 1. A model that followed keys would differ from the document.
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(Scheme));
    TestFolder::exec(folder.databasePath(),
                     QStringLiteral(
                         "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 2, 'single');"
                         "insert into questions (iQuestionID, iGroupID, iOrder, bList) values (1002, 100, 1, 1);"
                         "insert into questions (iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionType) "
                         "values (1003, -1, 1002, 1, 1, 'single');"
                         "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values "
                         "(1, 1000, 2, 'а', '3000'), (2, 1000, 1, 'б', ''), (3, 1003, 1, 'в', '2002')"));
    const QString path = folder.file(QStringLiteral("test.xml"));
    ContentDatabase::openOrCreate(folder.databasePath());
    ScriptedPrompts prompts;
    TestXmlWriter::WriteTestXml(ContentDatabase::connection(), prompts, path);
    const FlowModel model = FlowModel::read(ContentDatabase::connection());
    ContentDatabase::close();

    QProcess lint;
    // xmllint rewrites the document as UTF-8, so the reader below doesn't depend on the encoding
    // of the export. The program must be installed: if it can't start, waitForFinished() returns
    // false and the test fails.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--encode"), QStringLiteral("UTF-8"), path});
    QVERIFY(lint.waitForFinished(30000));
    QXmlStreamReader reader(lint.readAllStandardOutput());
    QStringList written;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Group ids and jumps are trimmed because the model's are; option ids are compared exactly
        // as written.
        if (reader.name() == QLatin1String("group"))
            written << QStringLiteral("group ") + reader.attributes().value(QLatin1String("id")).toString().trimmed();
        else if (reader.name() == QLatin1String("option"))
            written << reader.attributes().value(QLatin1String("id")).toString() + QStringLiteral(" ")
                           + reader.attributes().value(QLatin1String("goto")).toString().trimmed();
    }
    // The reader also reaches its end on a parse error, so without this check a broken document
    // would only look like a short one.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    QStringList read;
    // optionPlaces() gives the options of a group in order, and option() fetches each from its
    // place. An option without a jump leaves a trailing blank in both lists, so the lines still
    // match.
    for (const FlowGroup &g : model.groups()) {
        read << QStringLiteral("group ") + g.id;
        for (const FlowOptionPlace &place : g.optionPlaces())
            read << g.option(place).id + QStringLiteral(" ") + g.option(place).gotoId;
    }
    QCOMPARE(read, written);
}

void TestFlowModel::lookups()
{
    // The positions asked for below are 0 for "1", 1 for 1101, 2 to 4 for 2000 to 2002, 5 for 3000
    // and 6 for 1102.
    const FlowModel model = readModel(QString());
    QCOMPARE(model.indexOf(QStringLiteral(" 2001")), 3);
    QCOMPARE(model.indexOf(QStringLiteral("1102")), 6);
    QCOMPARE(model.indexOf(QStringLiteral("1103")), -1);
    // This lookup takes the database key: 110 is the row of group 3000. Key 1 finds nothing,
    // although "1" is the id of the start, because the start has no row in groups.
    QCOMPARE(model.indexOfGroupKey(110), 5);
    QCOMPARE(model.indexOfGroupKey(1), -1);
    // Takes and returns positions, not ids. After 4 the answer is -1 even though position 5
    // exists, since 3000 belongs to another target.
    QCOMPARE(model.nextInTarget(2), 3);
    QCOMPARE(model.nextInTarget(4), -1);
    QCOMPARE(model.nextInTarget(5), -1);
    QCOMPARE(model.nextInTarget(FlowModel::StartGroup), -1);
}

QTEST_GUILESS_MAIN(TestFlowModel)
#include "tst_flowmodel.moc"
