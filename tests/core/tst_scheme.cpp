/*
 * Drives the scheme controller, its store and its tree and chart models against an SQLite database
 * created afresh by the fixture, then compares the rows left there and the models rendered as
 * text. A typical test fills the tables from one script, loads the views, focuses a node, queues
 * the answers the scripted prompts will give and runs a command. The answers must be queued before
 * the command, which asks while it runs. Further tests check how the models follow the notifier's
 * announcements and how runCommand turns an exception into an error box.
 */
#include "core/prompts/commandguard.h"
#include "core/scheme/nodeidentity.h"
#include "core/scheme/schemenotifier.h"
#include "core/scheme/schemestore.h"
#include "core/editor/tmotivationcontroller.h"
#include "schemefixture.h"
#include "controllerfixture.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"
#include "testfolder.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// The keys of a table in ascending order as one string, such as "1,2"; an empty table gives an
// empty string. This lets a whole table's survivors be compared with a single literal.
QString keys(const QString &file, const QString &table, const QString &key)
{
    // Table and column names cannot be bound as SQL parameters, so they are pasted into the
    // statement; callers pass fixed literals.
    return TestFolder::rows(file, QString("select %1 from %2 order by %1").arg(key, table)).join(',');
}

// The tree as text: one line per node, indented by level, "kind:id:caption[:order]".
QStringList dump(const SchemeTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    // The walk is depth first: a node's line comes before its children's, so a difference in order
    // or nesting shows up as well as one in content.
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const SchemeNodeData d = model.nodeData(i);
        QString line = QString(depth * 2, ' ') + QString("%1:%2:%3").arg(d.Kind).arg(d.ID).arg(d.Caption);
        // Kind 4 is the question level, the one level whose order number is printed; the other
        // lines end with the caption.
        if (d.Kind == 4)
            line += QString(":%1").arg(d.Order);
        out << line;
        out << dump(model, i, depth + 1);
    }
    return out;
}

// The chart in the same indented form, each line holding the node's identity string and its width.
// The CR LF between the two parts of a chart text is turned into "|", so those parts stay on one
// line: "2000\r\nG100" is printed as "2000|G100".
QStringList chartDump(const ChartModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        out << QString(depth * 2, ' ') + i.data(ChartModel::IdentityRole).toString().replace("\r\n", "|")
                   + QString(" w%1").arg(i.data(ChartModel::WidthRole).toInt());
        out << chartDump(model, i, depth + 1);
    }
    return out;
}

}

// QtTest runs the private slots as tests, with init before and cleanup after every test function
// and every data row. A slot ending in _data supplies the rows for the slot of the same name
// without the suffix, so the two names must stay in step.
class TestScheme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsTreeWithCaptionsAndQuestionOrder();
    void rebuildsChartWithIdentitiesAndWidths();
    void parsesIdentities_data();
    void parsesIdentities();
    void shortensCaptionsAt44_data();
    void shortensCaptionsAt44();
    void nextGroupCode_data();
    void nextGroupCode();
    void groupsAddedInTurnGetConsecutiveCodes();
    void addNode_data();
    void addNode();
    void newGoalNamesStayUnique();
    void blankOrCancelledNamesAddNothing_data();
    void blankOrCancelledNamesAddNothing();
    void renamesOnlyGroups();
    void deleteCascades_data();
    void deleteCascades();
    void deleteAnsweredNoKeepsEverything();
    void failedCascadeLeavesNothingHalfDeleted();
    void oddCaptionsSurviveTheChart();
    void sortingOrdersQuestionsOnly();
    void viewsFollowWritersAsIfReloaded_data();
    void viewsFollowWritersAsIfReloaded();
    void batchAnnouncesOneResetOrNothing();
    void resetReadsNothingForViewsNeverFilled();
    void resetReloadsTheControllersViews();
    void commandEdgeStopsEveryKindOfFailure_data();
    void commandEdgeStopsEveryKindOfFailure();

private:
    // Owns everything the three raw pointers below refer to. They are borrowed, set by init and
    // valid only until cleanup resets the fixture.
    std::unique_ptr<ControllerFixture> m_fixture;
    TestFolder *m_folder = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    TMotivationController *m_c = nullptr;
    QString db() const { return m_folder->databasePath(); }
    // The script goes straight into the database file, past the store, so nothing is announced and
    // both views have to be loaded by hand. Tests that change rows with TestFolder::exec
    // afterwards must reload or announce a reset too.
    void loadFixture()
    {
        TestFolder::exec(db(), SchemeFixture::Script);
        m_c->LoadSchemeTree();
        m_c->RebuildChart();
    }
    // Looks the node up in the tree at the moment of the call; a missing node gives an invalid
    // index, which the deletion tests rely on. Call it again after a change instead of keeping the
    // result, since plain model indexes do not survive one.
    QModelIndex node(int kind, int id) const { return m_c->schemeTree().findFirst(kind, id); }
};

// A new fixture for each run means no rows, focus, queued answers or recorded prompts carry over
// from the run before.
void TestScheme::init()
{
    m_fixture = std::make_unique<ControllerFixture>();
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
}

void TestScheme::cleanup()
{
    m_fixture.reset();
}

// Pins the loaded tree as text. Children of G100 come by order number and not by id: 1001 has
// order 1 and so stands before 1000 with order 2.
void TestScheme::loadsTreeWithCaptionsAndQuestionOrder()
{
    loadFixture();
    // Groups show their code when untitled; questions the female text when the male one is
    // blank, "[без названия]" when both are; list rows appear, list members do not.
    QCOMPARE(dump(m_c->schemeTree()), (QStringList{
        "1:1:M1",
        "  2:10:T10",
        "    3:100:G100",
        "      4:1001:Q female:1",
        "      4:1000:Q second:2",
        "      4:1002:List:3",
        "    3:101:2001",
        "      4:1004:[без названия]:1",
        "  2:11:T11",
        "    3:110:G110",
        "      4:1100:Q110:1",
        "1:2:M2",
        "  2:20:T20",
        "    3:200:G200",
        "      4:2000:Q200:1",
    }));
}

// Pins the chart's text, nesting and widths. Motivations are 100 wide, targets and groups 130, and
// questions do not appear. The untitled group 101 keeps its code and an empty second part,
// "2001|", where the tree shows the code alone.
void TestScheme::rebuildsChartWithIdentitiesAndWidths()
{
    loadFixture();
    QCOMPARE(chartDump(m_c->chart()), (QStringList{
        "nt=1id=1text=M1|m-one w100",
        "  nt=2id=10text=T10|t-ten w130",
        "    nt=3id=100text=2000|G100 w130",
        "    nt=3id=101text=2001| w130",
        "  nt=2id=11text=T11|t-eleven w130",
        "    nt=3id=110text=2002|G110 w130",
        "nt=1id=2text=M2|m-two w100",
        "  nt=2id=20text=T20|t-twenty w130",
        "    nt=3id=200text=2003|G200 w130",
    }));
    // A rebuild starts collapsed and unselected.
    m_c->chart().setExpanded(m_c->chart().index(0, 0), true);
    // Sets up state that the rebuild has to drop. Without this and the expansion above, the two
    // checks below would pass on a chart that was never touched.
    m_c->chartSelection().setCurrentIndex(m_c->chart().index(0, 0), QItemSelectionModel::ClearAndSelect);
    m_c->RebuildChart();
    QVERIFY(!m_c->chart().isExpanded(m_c->chart().index(0, 0)));
    QVERIFY(!m_c->chartSelection().currentIndex().isValid());
}

// Identity strings have the form nt=<kind>id=<key>text=<text>. The hard rows repeat a marker
// inside the text: in "nt=2id=15text=id=99 nt=4" the kind must still be 2 and the key 15, so only
// the leading markers may count and everything after the first "text=" belongs to the text.
void TestScheme::parsesIdentities_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << "nt=3id=42text=2000\r\nGroup" << "2000\r\nGroup" << "3" << "42";
    QTest::newRow("text= inside caption") << "nt=1id=7text=a text=b" << "a text=b" << "1" << "7";
    QTest::newRow("id= inside caption") << "nt=2id=15text=id=99 nt=4" << "id=99 nt=4" << "2" << "15";
    QTest::newRow("empty text") << "nt=2id=5text=" << "" << "2" << "5";
    QTest::newRow("quotes and breaks") << "nt=3id=8text=\"q\"\r\n'x'" << "\"q\"\r\n'x'" << "3" << "8";
}

// Takes all three parts from the same string, so a marker inside the caption cannot spoil one part
// while another still passes.
void TestScheme::parsesIdentities()
{
    QFETCH(QString, identity);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QCOMPARE(NodeIdentity::ParseNodeIdentity(NodeIdentity::Text, identity), text);
    QCOMPARE(NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, identity), kind);
    QCOMPARE(NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, identity), key);
}

// The boundary from both sides: 44 characters are shown whole, 45 are cut.
void TestScheme::shortensCaptionsAt44_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("44 whole") << 44 << "x";
    QTest::newRow("45 cut") << 45 << "ж...";
}

// Reads the shortened caption from the confirmation that deletion shows, where it is used.
void TestScheme::shortensCaptionsAt44()
{
    QFETCH(int, length);
    QFETCH(QString, expectedTail);
    loadFixture();
    // The last character differs from the rest, so a cut is visible. Length 44 gives 43 "ж" and an
    // "x", shown whole and ending in "x"; length 45 gives 44 "ж" and an "x", and the cut drops the
    // "x", leaving "ж...".
    const QString caption = QString(length - 1, QChar(u'ж')) + "x";
    TestFolder::exec(db(), QString("update motivations set vcMotivationText = '%1' where iMotivationID = 2").arg(caption));
    m_c->LoadSchemeTree();
    m_c->focusNode(node(1, 2));
    // Answering no ends the command right after the question, and the question is all this test
    // looks at.
    m_prompts->confirmations.enqueue(false);
    m_c->DeleteSchemeNode();
    const QString shown = length <= 44 ? caption : caption.left(44) + "...";
    // Checks the test's own expectation against the data row, so a slip in computing the shown
    // text cannot go unnoticed.
    QVERIFY(shown.endsWith(expectedTail));
    QCOMPARE(m_prompts->asked,
             QStringList{"confirm|Подтверждение|Вы действительно хотите удалить мотивацию \"" + shown + "\"?"});
}

// The next code is one more than the newest group's code, moved up past codes already in use. With
// 2003, 2004, 2002 the newest is 2002; 2003 and 2004 are taken, so the answer is 2005. With 2000,
// 2005, 2002 it is 2003, so the highest code does not decide. An empty table starts at 2000, and a
// newest code that is blank or not a number must not stop a number from being found.
void TestScheme::nextGroupCode_data()
{
    QTest::addColumn<QStringList>("codes");   // in creation order
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << QStringList{} << "2000";
    QTest::newRow("in sequence") << QStringList{"2000", "2001", "2002", "2003", "2004", "2005"} << "2006";
    QTest::newRow("newest not a number") << QStringList{"2000", "2001", "abc"} << "2002";
    QTest::newRow("newest blank") << QStringList{"2000", ""} << "2001";
    QTest::newRow("gap after newest") << QStringList{"2000", "2005", "2002"} << "2003";
    QTest::newRow("newest taken above") << QStringList{"2003", "2004", "2002"} << "2005";
    QTest::newRow("newest low") << QStringList{"7"} << "8";
}

// The rows are inserted one by one in the listed order, because "newest" depends on creation
// order. No scheme is loaded: NextGroupCode works from the database.
void TestScheme::nextGroupCode()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    for (const QString &code : codes)
        Sql::run(ContentDatabase::connection(), "insert into groups (iTargetID, vcGroupCaption) values (1, :1)",
                 {{":1", code}});
    QCOMPARE(m_c->NextGroupCode(), expected);
}

// The fixture's codes end at 2003, so two additions must give 2004 and 2005; the second must
// already see the first.
void TestScheme::groupsAddedInTurnGetConsecutiveCodes()
{
    loadFixture();
    m_c->focusNode(node(2, 20));
    m_prompts->inputs << QString("new one") << QString("new two");
    m_c->AddSchemeNode(true);
    // Adding moved the focus to the new group, and a nested add under a group does nothing, so the
    // target has to be focused again.
    m_c->focusNode(node(2, 20));
    m_c->AddSchemeNode(true);
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText, vcGroupCaption from groups where iGroupID > 200 order by iGroupID"),
             (QStringList{"new one|2004", "new two|2005"}));
}

// A parallel add creates a sibling of the focused node under the same parent, a nested add a child
// one level down. Nesting works under motivations and targets only; under a group or question, or
// with no focus, nothing may be added. Focus ids refer to the fixture: group 110 lies under target
// 11, so a parallel group must be stored with parent 11.
void TestScheme::addNode_data()
{
    QTest::addColumn<int>("focusKind");   // 0: nothing focused
    QTest::addColumn<int>("focusId");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<QString>("newRow");  // "table|columns" of the row added, "" for none
    QTest::addColumn<QStringList>("parentPath"); // captions from the top to the new node's parent

    QTest::newRow("nothing focused: motivation") << 0 << 0 << false
        << "motivations|  Новая  " << QStringList{};
    QTest::newRow("motivation focused: motivation at the end") << 1 << 1 << false
        << "motivations|  Новая  " << QStringList{};
    QTest::newRow("target parallel") << 2 << 10 << false << "targets|1|  Новая  " << QStringList{"M1"};
    QTest::newRow("group parallel") << 3 << 110 << false << "groups|11|  Новая  " << QStringList{"M1", "T11"};
    QTest::newRow("question parallel") << 4 << 1000 << false
        << "questions|100|  Новая  " << QStringList{"M1", "T10", "G100"};
    QTest::newRow("nested under motivation") << 1 << 2 << true << "targets|2|  Новая  " << QStringList{"M2"};
    QTest::newRow("nested under target") << 2 << 20 << true << "groups|20|  Новая  " << QStringList{"M2", "T20"};
    QTest::newRow("nested under group: nothing") << 3 << 100 << true << "" << QStringList{};
    QTest::newRow("nested under question: nothing") << 4 << 1000 << true << "" << QStringList{};
    QTest::newRow("nested with nothing focused: nothing") << 0 << 0 << true << "" << QStringList{};
}

// Follows one addition through the prompt, the stored row, the tree, the focus and the chart.
void TestScheme::addNode()
{
    QFETCH(int, focusKind);
    QFETCH(int, focusId);
    QFETCH(bool, nested);
    QFETCH(QString, newRow);
    QFETCH(QStringList, parentPath);

    loadFixture();
    if (focusKind)
        m_c->focusNode(node(focusKind, focusId));
    // Queued for the refused cases too. There it stays unused, and the check that nothing was
    // asked shows the refusal comes before the input box.
    m_prompts->inputs << QString("  Новая  ");
    const QStringList before = dump(m_c->schemeTree());
    m_c->AddSchemeNode(nested);

    if (newRow.isEmpty()) {
        QVERIFY(m_prompts->asked.isEmpty());  // no box at all
        QCOMPARE(dump(m_c->schemeTree()), before);
        return;
    }
    QCOMPARE(m_prompts->asked, QStringList{"input|Добавление нового узла|Введите название узла|"});

    const QString table = newRow.section('|', 0, 0);
    // Drops only the table name and keeps the other separators: "targets|1|  Новая  " becomes "1|
    // Новая  ", the form in which a row with two columns is read back.
    const QString expected = newRow.section('|', 1);
    // The highest key marks the row just added. Motivations have no parent column, so their
    // expected text is the caption alone.
    const QMap<QString, QString> select = {
        {"motivations", "select vcMotivationText from motivations order by iMotivationID desc limit 1"},
        {"targets", "select iMotivationID, vcTargetText from targets order by iTargetID desc limit 1"},
        {"groups", "select iTargetID, vcGroupText from groups order by iGroupID desc limit 1"},
        {"questions", "select iGroupID, vcQuestionMale from questions order by iQuestionID desc limit 1"},
    };
    QCOMPARE(TestFolder::rows(db(), select[table]), QStringList{expected});

    // The new node is focused and selected, untrimmed, at the end of its parent's children.
    const QModelIndex added = m_c->focusedNode();
    QVERIFY(m_c->schemeSelection().isSelected(added));
    QCOMPARE(m_c->schemeTree().nodeData(added).Caption, QString("  Новая  "));
    // A new node must be the last child of its parent. For a question this holds although it has
    // no order number yet.
    QCOMPARE(added.row(), m_c->schemeTree().rowCount(added.parent()) - 1);
    QStringList path;
    // Walks from the parent up to the root and puts each caption in front, giving the path from
    // top to bottom; a motivation has no parent and leaves the list empty.
    for (QModelIndex p = added.parent(); p.isValid(); p = p.parent())
        path.prepend(m_c->schemeTree().nodeData(p).Caption);
    QCOMPARE(path, parentPath);
    // The chart was rebuilt from the database: a new motivation, target or group is in it.
    const SchemeNodeData d = m_c->schemeTree().nodeData(added);
    // The chart stops at groups, so a question, kind 4, must be found there zero times and any
    // lower kind exactly once.
    QCOMPARE(m_c->chart().findNodes(QString::number(d.Kind), QString::number(d.ID)).size(), d.Kind < 4 ? 1 : 0);
    // A new motivation or target is named at once, so the goal choice can find it.
    if (table == QLatin1String("motivations"))
        QCOMPARE(TestFolder::rows(db(), "select vcMotivationName from motivations order by iMotivationID desc limit 1"),
                 QStringList{QStringLiteral("m%1").arg(d.ID)});
    if (table == QLatin1String("targets"))
        QCOMPARE(TestFolder::rows(db(), "select vcTargetName from targets order by iTargetID desc limit 1"),
                 QStringList{QStringLiteral("g%1").arg(d.ID)});
}

// Default names are "m" or "g" plus the new id, with a suffix counting up from _2 while the name
// is taken. The next target id is 21, and both g21 and g21_2 are in use, so the new target becomes
// g21_3; motivation 3 finds m3 taken and becomes m3_2.
void TestScheme::newGoalNamesStayUnique()
{
    loadFixture();
    // The names a new motivation and target would take are the author's already.
    TestFolder::exec(db(), "update motivations set vcMotivationName = 'm3' where iMotivationID = 2;"
                           "update targets set vcTargetName = 'g21' where iTargetID = 20;"
                           "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (15, 1, 'T15', 'g21_2')");
    m_prompts->inputs << QString("Третья");
    m_c->AddSchemeNode(false);
    m_c->focusNode(node(1, 2));
    m_prompts->inputs << QString("Цель");
    m_c->AddSchemeNode(true);
    QCOMPARE(TestFolder::rows(db(), "select vcMotivationName from motivations where iMotivationID = 3"),
             QStringList{"m3_2"});
    QCOMPARE(TestFolder::rows(db(), "select vcTargetName from targets where iTargetID = 21"), QStringList{"g21_3"});
}

// Cancelling and entering nothing are separate answers from the prompt, so both are tried, and so
// is text made of blanks only.
void TestScheme::blankOrCancelledNamesAddNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << true << "";
    QTest::newRow("empty") << false << "";
    QTest::newRow("blanks") << false << "   \t ";
}

// Adding and renaming share the rule that a cancelled or blank name changes nothing. Blanks count
// only when there is nothing else: a name with blanks around it is stored untrimmed, as addNode
// shows.
void TestScheme::blankOrCancelledNamesAddNothing()
{
    QFETCH(bool, cancel);
    QFETCH(QString, text);
    loadFixture();
    m_c->focusNode(node(2, 10));
    // An empty optional stands for a cancelled box, while an optional holding an empty string is a
    // box confirmed without text.
    m_prompts->inputs << (cancel ? std::nullopt : std::optional<QString>(text));
    const QStringList before = dump(m_c->schemeTree());
    m_c->AddSchemeNode(true);
    QCOMPARE(dump(m_c->schemeTree()), before);
    QCOMPARE(keys(db(), "groups", "iGroupID"), QString("100,101,110,200"));

    m_c->focusNode(node(3, 100));
    m_prompts->inputs << (cancel ? std::nullopt : std::optional<QString>(text));
    m_c->RenameGroupNode();
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText from groups where iGroupID = 100"), QStringList{"G100"});
}

// The rename command must not even open its box for a motivation, target or question. For a group
// the box offers the current title, and the new one is stored as typed, blanks included.
void TestScheme::renamesOnlyGroups()
{
    loadFixture();
    for (auto [kind, id] : {std::pair{1, 1}, {2, 10}, {4, 1000}}) {
        m_c->focusNode(node(kind, id));
        m_c->RenameGroupNode();
    }
    QVERIFY(m_prompts->asked.isEmpty());

    m_c->focusNode(node(3, 100));
    m_prompts->inputs << QString(" Переименована ");
    m_c->RenameGroupNode();
    QCOMPARE(m_prompts->asked, QStringList{"input|Переименование узла|Введите название узла|G100"});
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{" Переименована "});
    QCOMPARE(m_c->schemeTree().nodeData(node(3, 100)).Caption, QString(" Переименована "));
    // The title is only the second part of a group's chart text; the code 2000 in front of it must
    // survive the rename.
    QCOMPARE(m_c->chart().findNodes("3", "100").first().data(ChartModel::IdentityRole).toString(),
             QString("nt=3id=100text=2000\r\n Переименована "));
}

// The remaining keys follow the order motivations, targets, groups, questions, answers. Deleting
// motivation 1 takes targets 10 and 11, their groups, questions and answers, but leaves question
// 1003, a list member outside the tree, together with answers 4 and 6. Deleting question 1000
// removes just that row and answer 1.
void TestScheme::deleteCascades_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("remaining"); // motivations, targets, groups, questions, answers

    QTest::newRow("motivation") << 1 << 1 << "Вы действительно хотите удалить мотивацию \"M1\"?"
        << QStringList{"2", "20", "200", "1003,2000", "4,6"};
    QTest::newRow("target") << 2 << 10 << "Вы действительно хотите удалить цель \"T10\"?"
        << QStringList{"1,2", "11,20", "110,200", "1003,1100,2000", "4,5,6"};
    QTest::newRow("group") << 3 << 100 << "Вы действительно хотите удалить группу \"G100\"?"
        << QStringList{"1,2", "10,11,20", "101,110,200", "1003,1004,1100,2000", "4,5,6"};
    QTest::newRow("question") << 4 << 1000 << "Вы действительно хотите удалить вопрос \"Q second\"?"
        << QStringList{"1,2", "10,11,20", "100,101,110,200", "1001,1002,1003,1004,1100,2000", "2,3,4,5,6"};
    // A list removed from the scheme keeps its members; they belong to nothing afterwards.
    QTest::newRow("question list") << 4 << 1002 << "Вы действительно хотите удалить вопрос \"List\"?"
        << QStringList{"1,2", "10,11,20", "100,101,110,200", "1000,1001,1003,1004,1100,2000", "1,2,4,5,6"};
}

// No confirmation is queued, and the prompts then answer yes. A row passes only if the question,
// the tables and both views agree on what went.
void TestScheme::deleteCascades()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, question);
    QFETCH(QStringList, remaining);

    loadFixture();
    m_c->focusNode(node(kind, id));
    m_c->DeleteSchemeNode();

    QCOMPARE(m_prompts->asked, QStringList{"confirm|Подтверждение|" + question});
    // The busy state must be entered once and left again; a depth above zero would mean it was
    // never closed.
    QCOMPARE(m_prompts->busyTimes, 1);
    QCOMPARE(m_prompts->busyDepth, 0);
    const QStringList actual = {keys(db(), "motivations", "iMotivationID"), keys(db(), "targets", "iTargetID"),
                                keys(db(), "groups", "iGroupID"), keys(db(), "questions", "iQuestionID"),
                                keys(db(), "answers", "iAnswerID")};
    // Three tables with the single key 1 each, joined without a separator, give "111".
    QCOMPARE(actual, remaining);
    // Scales, interpretations and comparisons are never part of a cascade.
    QCOMPARE(keys(db(), "scales", "iScaleID") + keys(db(), "interpretations", "iInterpretationID")
                 + keys(db(), "comparsions", "iComparsionID"),
             QString("111"));
    QVERIFY(!node(kind, id).isValid());
    QVERIFY(m_c->chart().findNodes(QString::number(kind), QString::number(id)).isEmpty());
}

// A refusal must leave both rows and tree alone, and with no focus the command must return before
// asking.
void TestScheme::deleteAnsweredNoKeepsEverything()
{
    loadFixture();
    m_c->focusNode(node(1, 1));
    m_prompts->confirmations << false;
    m_c->DeleteSchemeNode();
    QCOMPARE(keys(db(), "answers", "iAnswerID"), QString("1,2,3,4,5,6"));
    QVERIFY(node(1, 1).isValid());

    // Nothing focused: no question at all.
    m_c->schemeSelection().clearCurrentIndex();
    m_c->DeleteSchemeNode();
    // Still the one question from the first call, so the second call asked nothing.
    QCOMPARE(m_prompts->asked.size(), 1);
}

// The cascade must run as one transaction. Answers and questions are deleted before the groups
// statement fails, and finding all of them afterwards shows they were rolled back.
void TestScheme::failedCascadeLeavesNothingHalfDeleted()
{
    loadFixture();
    // The third statement of a motivation's cascade (groups) fails after answers and questions went.
    Sql::run(ContentDatabase::connection(),
             "create trigger refuse before delete on groups begin select raise(abort, 'groups are locked'); end");
    m_c->focusNode(node(1, 1));
    // The exception leaves DeleteSchemeNode and is caught by runCommand, which shows the message
    // and returns false. The busy state must have been closed on the way out, which the depth of
    // zero below confirms.
    const bool ran = runCommand(*m_prompts, [&] { m_c->DeleteSchemeNode(); });
    QVERIFY(!ran);
    QCOMPARE(m_prompts->asked.last(), QString("error|Ошибка|groups are locked"));
    QCOMPARE(m_prompts->busyDepth, 0);
    QCOMPARE(keys(db(), "answers", "iAnswerID"), QString("1,2,3,4,5,6"));
    QCOMPARE(keys(db(), "questions", "iQuestionID"), QString("1000,1001,1002,1003,1004,1100,2000"));
    // The views must not run ahead of the database: the tree keeps the node and the chart both
    // motivations.
    QVERIFY(node(1, 1).isValid());
    QCOMPARE(m_c->chart().rowCount(), 2);
}

// Uses captions that look like identity markers, hold quotes or line breaks, or are very long. The
// parameters are bound, so quotes need no escaping, and both models must give the text back
// unchanged.
void TestScheme::oddCaptionsSurviveTheChart()
{
    const QStringList captions = {"text=id=nt=9", "\"quoted\" 'single'", "line\r\nbreak\nlf", QString(10000, 'W')};
    for (const QString &caption : captions)
        Sql::run(ContentDatabase::connection(), "insert into motivations (vcMotivationText, vcMotivationName) values (:1, :1)",
                 {{":1", caption}});
    m_c->LoadSchemeTree();
    m_c->RebuildChart();
    for (int i = 0; i < captions.size(); ++i) {
        const QModelIndex chartNode = m_c->chart().index(i, 0);
        QCOMPARE(chartNode.data(ChartModel::KindRole).toInt(), 1);
        // The table started empty, so the rows have keys 1, 2, 3, 4 and row i has key i + 1.
        QCOMPARE(chartNode.data(ChartModel::KeyRole).toInt(), i + 1);
        // Caption and name hold the same text here, so the chart text is that text twice with CR
        // LF between. A caption containing CR LF itself must not be cut at its own break.
        QCOMPARE(NodeIdentity::ParseNodeIdentity(NodeIdentity::Text, chartNode.data().toString()),
                 captions[i] + "\r\n" + captions[i]);
        QCOMPARE(m_c->schemeTree().nodeData(m_c->schemeTree().index(i, 0)).Caption, captions[i]);
    }
}

// Works on a bare model without a database. Questions are sorted by order number, ties keeping the
// sequence in which they were added: 11 and 13 both have order 1 and stay that way round.
// Motivation 2 remains ahead of motivation 1.
void TestScheme::sortingOrdersQuestionsOnly()
{
    SchemeTreeModel tree;
    const QModelIndex b = tree.AddTreeNode({}, 1, 2, "B");
    tree.AddTreeNode({}, 1, 1, "A");  // motivations keep their order
    const QModelIndex group = tree.AddTreeNode(tree.AddTreeNode(b, 2, 5, "T"), 3, 7, "G");
    for (auto [id, order] : {std::pair{10, 3}, {11, 1}, {12, 2}, {13, 1}})
        tree.setOrder(tree.AddTreeNode(group, 4, id, QString::number(id)), order);
    // A persistent index is needed because sorting moves rows; a plain one would keep its old row
    // number. Question 10, order 3, starts in row 0 and ends in row 3.
    const QPersistentModelIndex kept = tree.findFirst(4, 10);

    tree.sortQuestions();
    QCOMPARE(dump(tree), (QStringList{"1:2:B", "  2:5:T", "    3:7:G", "      4:11:11:1", "      4:13:13:1",
                                      "      4:12:12:2", "      4:10:10:3", "1:1:A"}));
    // A view's place in the tree follows the node it stood on.
    QCOMPARE(QModelIndex(kept), tree.findFirst(4, 10));
    QCOMPARE(kept.row(), 3);
}

// A change stored by a writer and followed by the models must leave them as a fresh load from
// the database would: the same nodes, captions, identities and widths, new rows last. (A question
// added beside others has no position yet and goes last in the tree, where a load would put it
// first: addNode covers that.)
void TestScheme::viewsFollowWritersAsIfReloaded_data()
{
    // A change reads "verb kind key text". For an insert the key is the parent's, 0 for a
    // motivation; for the other verbs it is the node's own. The trailing blank in "rename 3 100 "
    // matters: it yields an empty last word and so an empty title.
    QTest::addColumn<QString>("change");
    QTest::newRow("motivation added") << "insert 1 0 Новая";
    QTest::newRow("target added") << "insert 2 2 Цель";
    QTest::newRow("group added") << "insert 3 11 Группа";
    QTest::newRow("motivation renamed") << "rename 1 2 M2 renamed";
    QTest::newRow("target renamed") << "rename 2 10 T10 renamed";
    QTest::newRow("group renamed") << "rename 3 101 G101";
    QTest::newRow("group title emptied shows its code") << "rename 3 100 ";
    QTest::newRow("motivation deleted with its subtree") << "delete 1 1";
    QTest::newRow("target deleted") << "delete 2 11";
    QTest::newRow("group deleted") << "delete 3 100";
    QTest::newRow("question deleted") << "delete 4 1000";
}

// Applies one change through a store, lets the models follow, and compares them with models loaded
// from scratch. The model testers also check that rows are announced to Qt correctly while the
// models change.
void TestScheme::viewsFollowWritersAsIfReloaded()
{
    QFETCH(QString, change);
    TestFolder::exec(db(), SchemeFixture::Script);
    // A store with models of its own, so that nothing but the announcements moves them.
    SchemeNotifier notifier;
    SchemeTreeModel tree;
    ChartModel chart;
    QAbstractItemModelTester treeTester(&tree);
    QAbstractItemModelTester chartTester(&chart);
    SchemeStore store(ContentDatabase::connection(), notifier);
    store.LoadSchemeTree(tree);
    store.RebuildChart(chart);
    // Following starts after the first load, so from here on the models change through
    // announcements alone.
    tree.follow(notifier);
    chart.follow(notifier);

    const QStringList before = dump(tree) + chartDump(chart);
    const QStringList words = change.split(' ');
    const int kind = words.at(1).toInt();
    const int key = words.at(2).toInt();
    // Captions may contain blanks, so the words after the key are joined again: "rename 1 2 M2
    // renamed" gives "M2 renamed".
    const QString text = words.mid(3).join(' ');
    if (words.first() == "insert")
        store.InsertContentRow(kind, text, QString(), key);
    else if (words.first() == "rename")
        store.UpdateNodeText(kind, key, text);
    else
        store.deleteNode(kind, key);

    SchemeTreeModel reloadedTree;
    ChartModel reloadedChart;
    store.LoadSchemeTree(reloadedTree);
    store.RebuildChart(reloadedChart);
    QCOMPARE(dump(tree), dump(reloadedTree));
    QCOMPARE(chartDump(chart), chartDump(reloadedChart));
    // Guards against an empty success: if the change did nothing, followed and reloaded models
    // would agree all the same.
    QVERIFY(dump(tree) + chartDump(chart) != before);
}

// Views that were never loaded stay empty through a reset, although the reset itself is still
// announced.
void TestScheme::resetReadsNothingForViewsNeverFilled()
{
    // A script's import has no views: its wholesale change must not read the whole test back.
    QSignalSpy resets(&m_c->notifier(), &SchemeNotifier::reset);
    {
        // The inner braces matter: the batch announces its reset when it goes out of scope, so the
        // counts are read after the closing brace.
        SchemeNotifier::Batch batch(m_c->notifier());
        m_c->InsertContentRow(1, "M", QString(), 0);
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(m_c->schemeTree().rowCount(), 0);
    QCOMPARE(m_c->chart().rowCount(), 0);
    // Once filled, the views follow every reset.
    m_fixture->loadViews();
    {
        SchemeNotifier::Batch batch(m_c->notifier());
        m_c->InsertContentRow(1, "N", QString(), 0);
    }
    // Two rows, since M was stored earlier although no view showed it and N came with this batch.
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
    QCOMPARE(m_c->chart().rowCount(), 2);
}

// Inside a batch no single row is announced; only the end of the outermost batch sends a reset,
// and only if something was written and the batch was not cancelled.
void TestScheme::batchAnnouncesOneResetOrNothing()
{
    m_fixture->loadViews();
    SchemeNotifier &notifier = m_c->notifier();
    QSignalSpy inserted(&notifier, &SchemeNotifier::rowInserted);
    QSignalSpy resets(&notifier, &SchemeNotifier::reset);
    {
        SchemeNotifier::Batch outer(notifier);
        {
            SchemeNotifier::Batch inner(notifier);
            m_c->InsertContentRow(1, "M", QString(), 0);
        }
        // The inner batch has ended with a row written, yet the outer one is still open, so
        // nothing may be announced so far.
        QCOMPARE(resets.count(), 0);
        m_c->InsertContentRow(1, "N", QString(), 0);
    }
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(resets.count(), 1);
    // The batch's reset loaded the views again.
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
    QCOMPARE(m_c->chart().rowCount(), 2);

    {
        SchemeNotifier::Batch batch(notifier);
        m_c->InsertContentRow(1, "O", QString(), 0);
        batch.cancel();
    }
    // The count stays at 1: a row was inserted, but the cancelled batch ends in silence.
    QCOMPARE(resets.count(), 1);
    // Nothing written, nothing to say.
    { SchemeNotifier::Batch batch(notifier); }
    QCOMPARE(resets.count(), 1);
    // Out of a batch, rows are announced one by one again.
    m_c->InsertContentRow(1, "P", QString(), 0);
    // The first single announcement since the spy was set up; the rows inserted inside batches
    // never counted.
    QCOMPARE(inserted.count(), 1);
}

// The row is deleted past the store, so the views know nothing of it until the reset makes them
// read the database again.
void TestScheme::resetReloadsTheControllersViews()
{
    loadFixture();
    TestFolder::exec(db(), "delete from motivations where iMotivationID = 2");
    m_c->notifier().announceReset();
    QCOMPARE(m_c->schemeTree().rowCount(), 1);
    QCOMPARE(m_c->chart().rowCount(), 1);
    // A reset that cannot read the database says so at once and goes no further.
    TestFolder::exec(db(), "drop table targets");
    m_c->notifier().announceReset();
    // Exactly one box: a failed reload must not be followed by a second attempt that fails in
    // turn.
    QCOMPARE(m_prompts->asked.size(), 1);
    QVERIFY(m_prompts->asked.first().startsWith("error|Ошибка|"));
}

// Kind 0 is a statement the database rejects, 1 a standard exception thrown by the command itself,
// 2 a command that succeeds.
void TestScheme::commandEdgeStopsEveryKindOfFailure_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("statement refused") << 0 << "error|Ошибка|no such table: nowhere";
    QTest::newRow("library failure") << 1 << "error|Ошибка|bad thing";
    QTest::newRow("no failure") << 2 << "";
}

void TestScheme::commandEdgeStopsEveryKindOfFailure()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    const bool ran = runCommand(*m_prompts, [&] {
        if (kind == 0)
            Sql::run(m_c->database(), "select * from nowhere");
        else if (kind == 1)
            throw std::runtime_error("bad thing");
    });
    // The result is true only for the command that did not throw. With no box shown the joined
    // list is empty, which matches the empty text expected for that row.
    QCOMPARE(ran, kind == 2);
    QCOMPARE(m_prompts->asked.join(QString()), shown);
}

// Runs the tests under a core application without a GUI, which is enough for models and
// selections. The moc output is included below because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestScheme)
#include "tst_scheme.moc"
