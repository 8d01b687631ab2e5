/*
 * Edits a small scheme through the controller and checks what reaches the database, the tree and
 * the chart. Both init() and cleanup() run around each test, so a test is free to damage its data.
 * The property tests pass a lambda in place of a dialog; the group tests first show a page with
 * showGroupPage() and then save values through saveGroupPage(), which takes no group id and so
 * relies on the page shown before. Stored rows are read back with SQL of the test's own, apart
 * from the controller, and compared with the captions on screen.
 */
#include "schemefixture.h"
#include "core/scheme/grouppage.h"
#include "core/scheme/motivationproperties.h"
#include "core/editor/tmotivationcontroller.h"
#include "controllerfixture.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "testfolder.h"

#include <QtTest>

class TestSchemePages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void propertiesNameCheck_data();
    void propertiesNameCheck();
    void propertiesConfirmedUnchangedKeepTheCondition();
    void propertiesCancelledChangeNothing();

    void groupPageLoads_data();
    void groupPageLoads();
    void groupPageSavesAllThreeValues();
    void groupPageSavesTheGroupItShows();
    void propertiesReachTheNodesOfTheirRowWhereverTheSelectionIs();
    void failedGroupSaveLeavesTheTreeAsStored();

private:
    // Owns the folder, prompts and controller that the raw pointers below borrow. They are good
    // from init() to cleanup() and dangle after that.
    std::unique_ptr<ControllerFixture> m_fixture;
    TestFolder *m_folder = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    TMotivationController *m_c = nullptr;
    QString db() const { return m_folder->databasePath(); }
    // Kind 1 is a motivation, 2 a target, 3 a group and 4 a question. The index is looked up
    // afresh at each call, so no test holds one across a save.
    QModelIndex node(int kind, int id) const { return m_c->schemeTree().findFirst(kind, id); }
    // Focuses the node in the tree and selects its chart node, as a click in the chart does.
    void focusBoth(int kind, int id)
    {
        // Tree and chart keep separate selections, so both have to be set. The chart is searched
        // by the text of kind and id, such as "1" and "2".
        m_c->focusNode(node(kind, id));
        const QModelIndexList chart = m_c->chart().findNodes(QString::number(kind), QString::number(id));
        // A node the chart doesn't have leaves its selection where it was.
        if (!chart.isEmpty())
            m_c->chartSelection().setCurrentIndex(chart.first(), QItemSelectionModel::ClearAndSelect);
    }
};

void TestSchemePages::init()
{
    // The leading semicolon ends the fixture script's last statement. The updates give motivation
    // 1 a condition that edits must preserve, and give the groups communities 7, 3 and 0 and exit
    // flags 1 and 2, which groupPageLoads() depends on.
    m_fixture = std::make_unique<ControllerFixture>(
        QString::fromUtf8(SchemeFixture::Script)
        + QStringLiteral(";update motivations set vcIfChecked = 'cond(1)' where iMotivationID = 1;"
                         "update groups set iCommunity = 7 where iGroupID = 110;"
                         "update groups set iCommunity = 3, iCanExitFlag = 1, vcGroupName = 'Инструкция' where iGroupID = 200;"
                         "update groups set iCommunity = 0, iCanExitFlag = 2 where iGroupID = 100"));
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
    m_fixture->loadViews();
}

void TestSchemePages::cleanup()
{
    m_fixture.reset();
}

void TestSchemePages::propertiesNameCheck_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("storedRow");   // caption|name as stored afterwards
    QTest::newRow("motivation new name") << 1 << 1 << "m-new" << "Заголовок|m-new";
    // Motivation 2 already holds m-two, so the name stays m-one while the new caption is still
    // stored. The next row shows that the clash is case-sensitive: M-TWO is accepted.
    QTest::newRow("motivation takes another's name") << 1 << 1 << "m-two" << "Заголовок|m-one";
    QTest::newRow("motivation name differs in case") << 1 << 1 << "M-TWO" << "Заголовок|M-TWO";
    // Target 20 holds t-twenty under another motivation, and the name is still refused, so names
    // must differ across motivations and not just within one.
    QTest::newRow("target takes a name of another motivation's target") << 2 << 10 << "t-twenty" << "Заголовок|t-ten";
    QTest::newRow("target keeps its own name") << 2 << 10 << "t-ten" << "Заголовок|t-ten";
    QTest::newRow("empty name accepted") << 2 << 11 << "" << "Заголовок|";
}

void TestSchemePages::propertiesNameCheck()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, newName);
    QFETCH(QString, storedRow);

    focusBoth(kind, key);
    QString shownCaption;
    // Stands in for the dialog: it receives the stored values, overwrites them and returns true to
    // confirm.
    auto editor = [&](MotivationProperties &v) {
        shownCaption = v.caption;
        v.caption = "Заголовок";
        v.name = newName;
        return true;
    };
    if (kind == 1)
        m_c->EditMotivationProperties(key, editor);
    else
        m_c->EditTargetProperties(key, editor);

    // Checks what the editor was offered before its change, for example T10 for target 10.
    QCOMPARE(shownCaption, kind == 1 ? QString("M1") : QString("T%1").arg(key));
    const QString select = kind == 1
        ? QString("select vcMotivationText, vcMotivationName from motivations where iMotivationID = %1").arg(key)
        : QString("select vcTargetText, vcTargetName from targets where iTargetID = %1").arg(key);
    QCOMPARE(TestFolder::rows(db(), select), QStringList{storedRow});

    // The tree shows the caption, the chart the caption over the stored name.
    QCOMPARE(m_c->focusedData().Caption, QString("Заголовок"));
    // section('|', 1) takes the name after the bar. For target 11 with an empty name the expected
    // text is "nt=2id=11text=Заголовок" followed by the line break and nothing more. After a
    // refusal it holds the old name.
    QCOMPARE(m_c->chartSelection().currentIndex().data(ChartModel::IdentityRole).toString(),
             QString("nt=%1id=%2text=Заголовок\r\n%3").arg(kind).arg(key).arg(storedRow.section('|', 1)));
    // A refused name is dropped without a message; the caption is saved all the same.
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestSchemePages::propertiesConfirmedUnchangedKeepTheCondition()
{
    focusBoth(1, 1);
    MotivationProperties seen;
    // Confirming without a change must write back what was read. The condition travels in the same
    // structure, so losing it there would wipe vcIfChecked.
    m_c->EditMotivationProperties(1, [&](MotivationProperties &v) {
        seen = v;
        return true;
    });
    QCOMPARE(seen.ifChecked, QString("cond(1)"));
    QCOMPARE(TestFolder::rows(db(), "select vcMotivationText, vcMotivationName, vcIfChecked from motivations "
                                    "where iMotivationID = 1"),
             QStringList{"M1|m-one|cond(1)"});
}

void TestSchemePages::propertiesCancelledChangeNothing()
{
    focusBoth(2, 20);
    // The lambda does alter its argument, so this proves that returning false discards the values.
    m_c->EditTargetProperties(20, [](MotivationProperties &v) {
        v.caption = "changed";
        v.name = "changed";
        return false;
    });
    QCOMPARE(TestFolder::rows(db(), "select vcTargetText, vcTargetName from targets where iTargetID = 20"),
             QStringList{"T20|t-twenty"});
    QCOMPARE(m_c->focusedData().Caption, QString("T20"));
}

void TestSchemePages::groupPageLoads_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<bool>("canExit");
    QTest::addColumn<QString>("community");
    QTest::addColumn<int>("motivation");

    // Flag 2 and NULL both read as "may not exit", and community 0 and NULL both read as [нет].
    QTest::newRow("community 0, exit flag 2") << 100 << "G100" << "2000" << "" << false << "[нет]" << 1;
    QTest::newRow("no title, NULL flag and community") << 101 << "" << "2001" << "" << false << "[нет]" << 1;
    QTest::newRow("community 7") << 110 << "G110" << "2002" << "" << false << "7" << 1;
    QTest::newRow("community 3, may exit") << 200 << "G200" << "2003" << "Инструкция" << true << "3" << 2;
}

void TestSchemePages::groupPageLoads()
{
    QFETCH(int, group);
    QFETCH(QString, title);
    QFETCH(QString, code);
    QFETCH(QString, instruction);
    QFETCH(bool, canExit);
    QFETCH(QString, community);
    QFETCH(int, motivation);

    const GroupPageState state = m_c->showGroupPage(node(3, group));
    QCOMPARE(state.title, title);
    QCOMPARE(state.code, code);
    QCOMPARE(state.instruction, instruction);
    QCOMPARE(state.canExit, canExit);
    // The choices are the same whichever group is shown: [нет] first, then the communities in use
    // in ascending order, although group 110 with 7 has a lower id than group 200 with 3. The 0 of
    // group 100 adds no entry.
    QCOMPARE(state.communities, (QStringList{"[нет]", "3", "7"}));
    // Going through the index checks the list and the selected position together.
    QCOMPARE(state.communities.at(state.communityIndex), community);
    QCOMPARE(m_c->CurrentGroupID(), group);
    QCOMPARE(m_c->CurrentMotivationID(), motivation);
}

void TestSchemePages::groupPageSavesAllThreeValues()
{
    // There is no where clause, so no group has a community left and the list shrinks to [нет].
    TestFolder::exec(db(), "update groups set iCommunity = null");
    m_c->focusNode(node(3, 101));
    const GroupPageState state = m_c->showGroupPage(node(3, 101));
    QCOMPARE(state.communities, QStringList{"[нет]"});

    m_c->saveGroupPage(state.title, "новая инструкция", state.canExit);
    // The NULL flag is stored as 0, and the untitled group keeps showing its code.
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText, vcGroupName, iCanExitFlag from groups where iGroupID = 101"),
             QStringList{"|новая инструкция|0"});
    QCOMPARE(m_c->schemeTree().nodeData(node(3, 101)).Caption, QString("2001"));

    // The spaces around the title are kept both in the column and in the caption.
    m_c->saveGroupPage("  Титул ", "новая инструкция", true);
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText, iCanExitFlag from groups where iGroupID = 101"),
             QStringList{"  Титул |1"});
    QCOMPARE(m_c->schemeTree().nodeData(node(3, 101)).Caption, QString("  Титул "));
}

void TestSchemePages::groupPageSavesTheGroupItShows()
{
    m_c->showGroupPage(node(3, 110));
    // The tree has already moved to a question when the editor loses the focus.
    m_c->focusNode(node(4, 1000));
    m_c->saveGroupPage("G110 renamed", "", false);
    QCOMPARE(TestFolder::rows(db(), "select vcGroupText from groups where iGroupID = 110"), QStringList{"G110 renamed"});
    // The count catches an update that reached more rows than group 110.
    QCOMPARE(TestFolder::rows(db(), "select count(*) from groups where vcGroupText = 'G110 renamed'"), QStringList{"1"});
    QCOMPARE(m_c->schemeTree().nodeData(node(4, 1000)).Caption, QString("Q second"));
}

void TestSchemePages::propertiesReachTheNodesOfTheirRowWhereverTheSelectionIs()
{
    // The chart's selection stayed on another motivation (the chart is not on screen in content
    // mode): the edited motivation's own nodes change, and the selected one keeps its text.
    focusBoth(1, 2);
    // Only the tree moves, so the chart still has motivation 2 selected when motivation 1 is
    // edited.
    m_c->focusNode(node(1, 1));
    m_c->EditMotivationProperties(1, [](MotivationProperties &v) {
        v.caption = "Первая";
        v.name = "first";
        return true;
    });
    QCOMPARE(m_c->schemeTree().nodeData(node(1, 1)).Caption, QString("Первая"));
    QCOMPARE(m_c->schemeTree().nodeData(node(1, 2)).Caption, QString("M2"));
    const auto identity = [&](int key) {
        // value(0) on an empty result gives an invalid index whose text is empty, so a missing
        // chart node fails the comparison instead of crashing.
        return m_c->chart().findNodes("1", QString::number(key)).value(0).data(ChartModel::IdentityRole).toString();
    };
    QCOMPARE(identity(1), QString("nt=1id=1text=Первая\r\nfirst"));
    QCOMPARE(identity(2), QString("nt=1id=2text=M2\r\nm-two"));
}

void TestSchemePages::failedGroupSaveLeavesTheTreeAsStored()
{
    m_c->showGroupPage(node(3, 110));
    // From here on an update of groups aborts. The trigger needs no dropping, because the next
    // test gets a new fixture.
    Sql::run(m_c->database(), "create trigger refuse before update on groups begin select raise(abort, 'locked'); end");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_c->saveGroupPage("never stored", "", false));
    // The tree shows what the database holds, not what failed to get there.
    QCOMPARE(m_c->schemeTree().nodeData(node(3, 110)).Caption, QString("G110"));
}

// Creates a core application without a GUI, so the tests need no display. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSchemePages)
#include "tst_schemepages.moc"
