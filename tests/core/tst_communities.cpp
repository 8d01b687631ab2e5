/*
 * Checks how groups are linked through a shared identifier: the tree that offers groups or
 * questions under their identifiers, its filter, marks and status texts, the rule for closing it,
 * and what a chosen node or combo entry writes. The database is opened once and its rows are put
 * back before every test and data row. TreeScript plays the tree dialog, focusing queued nodes in
 * the filter's model, while a trigger logs each update of a group's identifier. The tests then
 * compare node ids, recorded prompts, that log and the groups table with the expected rows.
 */
#include "dialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include "core/communities/communitytreeselection.h"
#include "core/communities/communitytreestate.h"
#include "core/communities/groupcommunities.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Groups in an order the identifiers do not follow; the largest identifier is 7. Group 3 has a
// code only, group 4 a padded name, group 7 neither name nor code, group 10 no identifier.
const char *const Groups =
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (1, 1, 7, 'Семь', 'G1')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (2, 1, 3, 'Тревога', 'G2')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (3, 1, NULL, '', ' Код3 ')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (4, 1, 0, '  Воля ', 'G4')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (5, 1, 3, 'Лидерство', 'G5')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (6, 1, -2, 'Отрицательная', 'G6')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (7, 1, 5, '', '')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (8, 1, 5, 'Пять', 'G8')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (9, 1, 3, 'Третья', 'G9')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (10, 1, NULL, 'Текущая', 'G10')";

// Question 2 has a blank male text, question 3 no text at all.
const char *const Questions =
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (1, 2, 4, 'Как дела?', '')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (2, 3, NULL, '  ', 'Как дела, подруга?')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (3, 2, 4, '', '')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (4, 3, 4, 'Возраст', 'Возраст')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (5, 2, 0, 'Рост', '')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (6, 2, 2, 'Вес', '')";

// Usable only between initTestCase(), which opens the database, and cleanupTestCase(), which
// closes it.
QSqlDatabase db()
{
    return ContentDatabase::connection();
}

// "g:<key>" for a group, "q:<key>" for a question, "c:<number>" for an identifier.
QString nodeId(const QModelIndex &node, CommunityTreeState::Kind kind)
{
    // Identifier nodes go by number because their texts can coincide: the nodes of 0 and -2 both
    // read "Без общности" but become "c:0" and "c:-2".
    if (!node.data(CommunityTreeModel::IsItemRole).toBool())
        return QStringLiteral("c:") + node.data(CommunityTreeModel::CommunityRole).toString();
    return (kind == CommunityTreeState::Groups ? QStringLiteral("g:") : QStringLiteral("q:"))
           + node.data(CommunityTreeModel::KeyRole).toString();
}

// Identifiers as "text|number", items under them as "  key:text|caption|community".
QStringList describe(const QAbstractItemModel &model)
{
    // The text and the caption are kept apart because they differ for padded or missing names:
    // group 3 gives "  3:Код3| Код3 |0", its code trimmed as the text and untouched as the
    // caption.
    QStringList lines;
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex identifier = model.index(top, 0);
        lines << identifier.data().toString() + QLatin1Char('|')
                     + identifier.data(CommunityTreeModel::CommunityRole).toString();
        for (int row = 0; row < model.rowCount(identifier); ++row) {
            const QModelIndex item = model.index(row, 0, identifier);
            lines << QStringLiteral("  %1:%2|%3|%4")
                         .arg(item.data(CommunityTreeModel::KeyRole).toInt())
                         .arg(item.data().toString(), item.data(CommunityTreeModel::CaptionRole).toString())
                         .arg(item.data(CommunityTreeModel::CommunityRole).toInt());
        }
    }
    return lines;
}

// What the edit leaves visible: "identifier text: item, item".
QStringList visible(const QAbstractItemModel &model)
{
    QStringList lines;
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex identifier = model.index(top, 0);
        QStringList items;
        for (int row = 0; row < model.rowCount(identifier); ++row)
            items << model.index(row, 0, identifier).data().toString();
        // An identifier left without items would still give a line ending in ": ", so the expected
        // lists also prove that the filter hides emptied identifiers.
        lines << identifier.data().toString() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return lines;
}

// The filter's row of that node id, searched through both levels.
QModelIndex findNode(CommunityTreeState &state, const QString &id)
{
    // The indexes must come from the filter's model, since the selection is set with them. A node
    // that the filter hides is therefore not found, and the result is an invalid index.
    QAbstractItemModel &model = state.filter();
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex identifier = model.index(top, 0);
        if (nodeId(identifier, state.kind()) == id)
            return identifier;
        for (int row = 0; row < model.rowCount(identifier); ++row) {
            const QModelIndex item = model.index(row, 0, identifier);
            if (nodeId(item, state.kind()) == id)
                return item;
        }
    }
    return QModelIndex();
}

void focus(CommunityTreeState &state, const QString &id)
{
    const QModelIndex node = findNode(state, id);
    // On failure this leaves only the helper: the calling test is marked as failed but runs on to
    // its next check.
    QVERIFY2(node.isValid(), qPrintable(id));
    // Makes the node current and selected in one call. ClearAndSelect drops the node that filling
    // had marked, so just this row stays selected.
    state.selection().setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList markedNodes(CommunityTreeState &state)
{
    QStringList ids;
    // Reads the selected rows and not the current index, which lets a test see a node that is
    // marked without being focused.
    for (const QModelIndex &row : state.selection().selectedRows())
        ids << nodeId(row, state.kind());
    return ids;
}

// Tests that hold a GroupCommunities object named communities must call this as ::communities(),
// because the local name hides it.
QStringList communities()
{
    QSqlQuery q = Sql::run(db(), QStringLiteral("select iGroupID, iCommunity from groups order by iGroupID"));
    QStringList rows;
    // NULL is spelled out because toString() would make it an empty text, and the tests must tell
    // an identifier that was never set ("10=NULL") from a stored zero ("2=0").
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=')
                    + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
    return rows;
}

// Every write to a group's identifier, in order, as "key=identifier".
QStringList writes()
{
    // The rows come from the trigger created in initTestCase(). SQLite fires it whenever an update
    // names iCommunity, even if the value stays the same, so writing 5 over 5 still shows as
    // "8=5", and an empty list means that no group was updated at all.
    QSqlQuery q = Sql::run(db(), QStringLiteral("select iGroupID, iCommunity from community_writes order by rowid"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return rows;
}

// The community tree as a script: each time it is shown it records "tree|<kind>|<node ids listed>"
// and, for "Связать", focuses the queued node (none when empty) before closing.
struct TreeStep
{
    // A node id in the form nodeId() builds. It has no effect when link is false, as the chooser
    // then returns before focusing.
    QString focus;
    bool link = true;
};

class TreeScript : public DialogScript<TreeStep>
{
public:
    TreeScript() : DialogScript(QStringLiteral("the community tree")) {}

    // Without a node this presses "Связать" with nothing focused, the case in which the caller has
    // to show its message and then the tree again.
    void link(const QString &node = QString()) { enqueue(TreeStep{node, true}); }
    void cancel() { enqueue(TreeStep{QString(), false}); }

    CommunityTreeChooser chooser()
    {
        // The returned function keeps a pointer to this script, so the script must outlive the
        // call it is handed to. True stands for "Связать", false for closing without a choice.
        return [this](CommunityTreeState &state) {
            QStringList listed;
            QAbstractItemModel &model = state.filter();
            // Only the items are recorded, in the filter's order; identifier nodes are left out.
            // For group 5 the record is "tree|groups|g:6,g:3,g:4,g:10,g:2,g:9,g:8,g:1".
            for (int top = 0; top < model.rowCount(); ++top) {
                const QModelIndex identifier = model.index(top, 0);
                for (int row = 0; row < model.rowCount(identifier); ++row)
                    listed << nodeId(model.index(row, 0, identifier), state.kind());
            }
            asked << QStringLiteral("tree|%1|%2")
                         .arg(state.kind() == CommunityTreeState::Groups ? QStringLiteral("groups")
                                                                         : QStringLiteral("questions"),
                              listed.join(QLatin1Char(',')));
            const std::optional<TreeStep> step = next();
            // A used-up queue counts as a cancel too, so code that keeps reopening the tree comes
            // to an end and does not loop forever.
            if (!step || !step->link)
                return false;
            if (!step->focus.isEmpty())
                focus(state, step->focus);
            return true;
        };
    }
};

}

class TestCommunities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before every test function and again before each of its data rows, so a
    // row may write freely without the next one seeing it.
    void init();

    void groupTreeFilling_data();
    void groupTreeFilling();
    void questionTreeFilling();
    void filter_data();
    void filter();
    void statusFollowsSelection_data();
    void statusFollowsSelection();
    void closingRule_data();
    void closingRule();
    void linkingFromGroupPage_data();
    void linkingFromGroupPage();
    void failedLinkWritesNothing();
    void comboChange_data();
    void comboChange();
    void comboNumber_data();
    void comboNumber();

private:
    TestFolder m_folder;
};

void TestCommunities::initTestCase()
{
    ContentDatabase::openOrCreate(m_folder.databasePath());
    // Line breaks alone part the two statements. The trigger has semicolons inside its body, so it
    // has to stay on one line of the script.
    Sql::runScript(db(), QStringLiteral(
        "create table community_writes (iGroupID INTEGER, iCommunity INTEGER)\n"
        "create trigger community_written after update of iCommunity on groups begin "
        "insert into community_writes values (new.iGroupID, new.iCommunity); end"));
}

void TestCommunities::cleanupTestCase()
{
    // Closed here, while m_folder, which supplied the path of the database file, still exists.
    ContentDatabase::close();
}

void TestCommunities::init()
{
    QSqlDatabase connection = db();
    QVERIFY(connection.transaction());
    // The log is emptied along with the data, or writes() would also return the updates of earlier
    // rows. The tables and the trigger stay.
    for (const char *table : {"groups", "questions", "community_writes"})
        Sql::run(connection, QStringLiteral("delete from ") + QLatin1String(table));
    // Inserting does not fire the trigger, which waits for updates, so the log is still empty when
    // the test starts.
    Sql::runScript(connection, QString::fromUtf8(Groups));
    Sql::runScript(connection, QString::fromUtf8(Questions));
    QVERIFY(connection.commit());
}

void TestCommunities::groupTreeFilling_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("community");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("expanded");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("status");

    const QString none = QStringLiteral("Без общности");
    // Identifiers are expected in ascending order, with NULL counted as 0. -2 keeps a node of its
    // own although it reads the same as 0. Group 7 is in none of the lists below, since it has
    // neither a name nor a code to show.
    const QStringList negative{none + QStringLiteral("|-2"), QStringLiteral("  6:Отрицательная|G6|-2")};
    const QStringList five{QStringLiteral("Идентификатор общности \"5\"|5"), QStringLiteral("  8:Пять|G8|5")};
    const QStringList seven{QStringLiteral("Идентификатор общности \"7\"|7"), QStringLiteral("  1:Семь|G1|7")};

    // Group 5 is the one in hand and is missing under 3, so the mark falls on group 2, the first
    // that remains there.
    QTest::newRow("group with 3: its identifier opened, the first other group marked")
        << 5 << 3
        << (negative
            + QStringList{none + QStringLiteral("|0"), QStringLiteral("  3:Код3| Код3 |0"), QStringLiteral("  4:Воля|G4|0"),
                          QStringLiteral("  10:Текущая|G10|0"), QStringLiteral("Идентификатор общности \"3\"|3"),
                          QStringLiteral("  2:Тревога|G2|3"), QStringLiteral("  9:Третья|G9|3")}
            + five + seven)
        << QStringList{"c:3"} << QStringList{"g:2"} << QStringLiteral("Идентификатор общности: 3");
    // Group 10 stores NULL and is passed in as 0. The node of -2 comes first and has the same
    // text, so opening by text would pick the wrong one.
    QTest::newRow("group without identifier: the node of 0 opened, not the one of -2")
        << 10 << 0
        << (negative
            + QStringList{none + QStringLiteral("|0"), QStringLiteral("  3:Код3| Код3 |0"), QStringLiteral("  4:Воля|G4|0"),
                          QStringLiteral("Идентификатор общности \"3\"|3"), QStringLiteral("  2:Тревога|G2|3"),
                          QStringLiteral("  5:Лидерство|G5|3"), QStringLiteral("  9:Третья|G9|3")}
            + five + seven)
        << QStringList{"c:0"} << QStringList{"g:3"} << QStringLiteral("Идентификатор общности: 0");
    // Group 6 is alone under -2. Leaving it out removes the whole node, so there is nothing to
    // open or mark and the status stays empty.
    QTest::newRow("the only group of its identifier: nothing to open")
        << 6 << -2
        << (QStringList{none + QStringLiteral("|0"), QStringLiteral("  3:Код3| Код3 |0"), QStringLiteral("  4:Воля|G4|0"),
                        QStringLiteral("  10:Текущая|G10|0"), QStringLiteral("Идентификатор общности \"3\"|3"),
                        QStringLiteral("  2:Тревога|G2|3"), QStringLiteral("  5:Лидерство|G5|3"),
                        QStringLiteral("  9:Третья|G9|3")}
            + five + seven)
        << QStringList{} << QStringList{} << QString();
}

void TestCommunities::groupTreeFilling()
{
    QFETCH(int, group);
    QFETCH(int, community);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, expanded);
    QFETCH(QStringList, marked);
    QFETCH(QString, status);

    CommunityTreeState state;
    // Both testers are attached before the filling, so they also check the change signals that the
    // two models send while rows are added.
    QAbstractItemModelTester modelTester(&state.model());
    QAbstractItemModelTester filterTester(&state.filter());
    state.fillGroups(db(), group, community);

    QCOMPARE(state.kind(), CommunityTreeState::Groups);
    QCOMPARE(describe(state.filter()), tree);
    QStringList opened;
    for (const QModelIndex &node : state.expandedNodes())
        opened << nodeId(node, state.kind());
    QCOMPARE(opened, expanded);
    // Marked, not focused: a marked node is no choice yet.
    QCOMPARE(markedNodes(state), marked);
    QVERIFY(!state.focusedNode().isValid());
    QVERIFY(state.focusedChoice().cancelled());
    // Filling already names the opened identifier but gives no group code, even though a group is
    // marked; the code appears once a node is focused, as statusFollowsSelection() shows.
    QCOMPARE(state.statusCommunity(), status);
    QCOMPARE(state.statusCaption(), QString());
}

void TestCommunities::questionTreeFilling()
{
    CommunityTreeState state;
    QAbstractItemModelTester modelTester(&state.model());
    QAbstractItemModelTester filterTester(&state.filter());
    // Question 6 is the one in hand, and 4 is passed as its identifier in place of the stored 2.
    // As the only question under 2 it is left out, so no node of 2 appears below.
    state.fillQuestions(db(), 6, 4);

    QCOMPARE(state.kind(), CommunityTreeState::Questions);
    // Question 2 shows its female text because the male one is blank, and question 3 is missing
    // because it has neither. The caption is the name of the question's group, or the trimmed code
    // where the group has no name: "Тревога" for group 2, "Код3" for group 3.
    QCOMPARE(describe(state.filter()),
             (QStringList{"Без общности|0", "  2:Как дела, подруга?|Код3|0", "  5:Рост|Тревога|0",
                          "Идентификатор общности \"4\"|4", "  1:Как дела?|Тревога|4", "  4:Возраст|Код3|4"}));
    QCOMPARE(markedNodes(state), QStringList{"q:1"});
    QVERIFY(!state.focusedNode().isValid());
    // The group of the last question added under the identifier, not of the marked one.
    QCOMPARE(state.statusCommunity(), QStringLiteral("Идентификатор общности: 4"));
    QCOMPARE(state.statusCaption(), QStringLiteral("Группа вопросов: Код3"));
}

void TestCommunities::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    const QStringList all{"Без общности: Отрицательная", "Без общности: Код3, Воля, Текущая",
                          "Идентификатор общности \"3\": Тревога, Третья", "Идентификатор общности \"5\": Пять",
                          "Идентификатор общности \"7\": Семь"};
    // Five nodes remain with group 5 in hand; those of -2 and 0 stay apart although they read the
    // same.
    QTest::newRow("empty") << QString() << all;
    // Text made only of white space filters nothing, although filterText() still has to return it
    // as typed.
    QTest::newRow("blank") << QStringLiteral("  \t") << all;
    QTest::newRow("Cyrillic in another case") << QStringLiteral("ТРЕ") << QStringList{"Идентификатор общности \"3\": Тревога, Третья"};
    // The other groups under 0 disappear while their identifier stays, because one of its items
    // still matches.
    QTest::newRow("lower case of a capital") << QStringLiteral("воля") << QStringList{"Без общности: Воля"};
    QTest::newRow("inside a word") << QStringLiteral("ять") << QStringList{"Идентификатор общности \"5\": Пять"};
    QTest::newRow("identifier texts are not searched") << QStringLiteral("общности") << QStringList{};
    // The name is stored as "  Воля " but shown trimmed, and the search runs on the shown text, so
    // a leading space finds nothing.
    QTest::newRow("the text as typed, spaces included") << QStringLiteral(" Воля") << QStringList{};
}

void TestCommunities::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    CommunityTreeState state;
    QAbstractItemModelTester filterTester(&state.filter());
    state.fillGroups(db(), 5, 3);
    state.setFilterText(text);
    QCOMPARE(state.filterText(), text);
    QCOMPARE(visible(state.filter()), shown);
    // Clearing the text must bring every node back, so filtering may hide rows but not remove them
    // from the tree.
    state.setFilterText(QString());
    QCOMPARE(visible(state.filter()).size(), 5);
}

void TestCommunities::statusFollowsSelection_data()
{
    QTest::addColumn<bool>("questions");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("community");
    QTest::addColumn<QString>("caption");

    QTest::newRow("group") << false << "g:2" << QStringLiteral("Инентификатор общности: 3") << QStringLiteral("G2");
    QTest::newRow("group code kept as stored") << false << "g:3" << QStringLiteral("Инентификатор общности: 0")
                                               << QStringLiteral(" Код3 ");
    // An identifier node has no group behind it, so the caption is emptied. The number is shown as
    // stored, -2 included, not as "Без общности".
    QTest::newRow("group identifier") << false << "c:-2" << QStringLiteral("Инентификатор общности: -2") << QString();
    // For a question the caption names its group behind a prefix, while a group gives its bare
    // code.
    QTest::newRow("question") << true << "q:5" << QStringLiteral("Инентификатор общности: 0")
                              << QStringLiteral("Группа вопросов: Тревога");
    QTest::newRow("question identifier") << true << "c:4" << QStringLiteral("Инентификатор общности: 4") << QString();
}

void TestCommunities::statusFollowsSelection()
{
    QFETCH(bool, questions);
    QFETCH(QString, node);
    QFETCH(QString, community);
    QFETCH(QString, caption);

    CommunityTreeState state;
    QAbstractItemModelTester filterTester(&state.filter());
    if (questions)
        state.fillQuestions(db(), 6, 4);
    else
        state.fillGroups(db(), 5, 3);
    // Created after the filling, so that only signals caused by focusing are counted.
    QSignalSpy changed(&state, &CommunityTreeState::statusChanged);
    focus(state, node);
    QCOMPARE(state.statusCommunity(), community);
    QCOMPARE(state.statusCaption(), caption);
    // Focusing changes both the current index and the selection, yet listeners must hear of it
    // once.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(nodeId(state.selection().currentIndex(), state.kind()), node);

    // A selection emptied by the filter leaves the texts as they were.
    state.setFilterText(QStringLiteral("нет такого"));
    QCOMPARE(state.statusCommunity(), community);
    QCOMPARE(state.statusCaption(), caption);
}

void TestCommunities::closingRule_data()
{
    QTest::addColumn<QStringList>("steps"); // a node id to focus and link, "-" to link without focus, "x" to cancel
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("isCommunity");
    QTest::addColumn<int>("informations");

    QTest::newRow("cancelled") << QStringList{"x"} << -1 << false << 0;
    QTest::newRow("a group") << QStringList{"g:8"} << 8 << false << 0;
    QTest::newRow("an identifier") << QStringList{"c:7"} << 7 << true << 0;
    // Zero is a real choice here, told from a cancel by isCommunity and by the cancel's number of
    // -1.
    QTest::newRow("\"Без общности\" gives 0") << QStringList{"c:0"} << 0 << true << 0;
    // Each attempt to link without a focus costs one message and shows the tree again, so the
    // messages equal the number of "-" steps.
    QTest::newRow("no focus, then cancelled") << QStringList{"-", "x"} << -1 << false << 1;
    QTest::newRow("no focus twice, then a group") << QStringList{"-", "-", "g:4"} << 4 << false << 2;
}

void TestCommunities::closingRule()
{
    QFETCH(QStringList, steps);
    QFETCH(int, number);
    QFETCH(bool, isCommunity);
    QFETCH(int, informations);

    ScriptedPrompts prompts;
    TreeScript script;
    for (const QString &step : steps) {
        if (step == QLatin1String("x"))
            script.cancel();
        else
            script.link(step == QLatin1String("-") ? QString() : step);
    }
    // The group's own identifier marks a node; marked alone it is still no choice.
    const CommunityChoice choice = SelectGroupCommunity(db(), prompts, 5, 3, script.chooser());
    // A step left in the queue would mean that the tree was closed for good sooner than the script
    // expects.
    QVERIFY(script.verifyAllUsed());
    QCOMPARE(choice.number, number);
    QCOMPARE(choice.isCommunity, isCommunity);
    // Every step answers exactly one showing of the tree, so too many or too few showings fail
    // here.
    QCOMPARE(script.asked.size(), steps.size());
    QStringList expected;
    for (int i = 0; i < informations; ++i)
        expected << QStringLiteral("information|Квизмара|Выберите общий вопрос или идентификатор общности");
    // The whole record is compared, not just the messages, so a prompt of another kind would fail
    // as well.
    QCOMPARE(prompts.asked, expected);
}

void TestCommunities::linkingFromGroupPage_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("node"); // empty: cancelled
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("written");

    // Both 0 and NULL are covered by "[нет]", so neither is listed as a number, while -2 counts as
    // an identifier in use.
    const QStringList inUse{"[нет]", "-2", "3", "5", "7"};
    // The largest identifier is 7, so the new one is 8. The chosen group is written first and the
    // group in hand second, an order that failedLinkWritesNothing() depends on.
    QTest::newRow("to a group without identifier: both get max + 1")
        << 10 << "g:3" << true << inUse + QStringList{"8"} << "8" << QStringList{"3=8", "10=8"};
    // Group 8 gives up its 5 for the new number, because the chosen group has no identifier to
    // share. The 5 stays in the list, and group 7 still holds it.
    QTest::newRow("to a group with 0, from a group with one")
        << 8 << "g:4" << true << inUse + QStringList{"8"} << "8" << QStringList{"4=8", "8=8"};
    // The chosen group already has an identifier, so only the group in hand is written.
    QTest::newRow("to a group with 3") << 10 << "g:2" << true << inUse << "3" << QStringList{"10=3"};
    QTest::newRow("to a group with -2, which is listed") << 10 << "g:6" << true << inUse << "-2" << QStringList{"10=-2"};
    QTest::newRow("an identifier") << 10 << "c:7" << true << inUse << "7" << QStringList{"10=7"};
    // Choosing this node does not clear the identifier: group 8 is written once more with its own
    // 5, which the log shows and the table does not.
    QTest::newRow("\"Без общности\" keeps the identifier") << 8 << "c:0" << true << inUse << "5" << QStringList{"8=5"};
    QTest::newRow("cancelled") << 8 << QString() << false << inUse << "5" << QStringList{};
}

void TestCommunities::linkingFromGroupPage()
{
    QFETCH(int, group);
    QFETCH(QString, node);
    QFETCH(bool, linked);
    QFETCH(QStringList, items);
    QFETCH(QString, shown);
    QFETCH(QStringList, written);

    GroupCommunities communities(db());
    // Prepared as the combo looks before linking: the identifiers in use, with the entry of the
    // group's own one chosen.
    CommunityComboState combo;
    combo.items = communities.communitiesInUse();
    combo.index = communities.ownCommunityIndex(group, combo.items);
    const QStringList before = ::communities();

    ScriptedPrompts prompts;
    TreeScript script;
    if (node.isEmpty())
        script.cancel();
    else
        script.link(node);
    QCOMPARE(communities.linkThroughTree(prompts, group, combo, script.chooser()), linked);
    QVERIFY(script.verifyAllUsed());
    // A node is focused or the tree is cancelled in each row, so no message may appear.
    QVERIFY(prompts.asked.isEmpty());

    // The group in hand is never offered to itself.
    QCOMPARE(script.asked.size(), 1);
    // The record is split into single ids because a plain text search would take "g:1" for part of
    // "g:10".
    QVERIFY(!script.asked.first().split(QLatin1Char('|')).last().split(QLatin1Char(',')).contains(
        QStringLiteral("g:") + QString::number(group)));
    QVERIFY(!script.asked.first().contains(QStringLiteral("g:7")));

    QCOMPARE(combo.items, items);
    QCOMPARE(combo.items.at(combo.index), shown);
    QCOMPARE(writes(), written);
    // The expected table is the old one with just the logged writes put in, so a change to any
    // other group fails the comparison below.
    QStringList after = before;
    for (const QString &write : written) {
        // The equals sign belongs to the key: without it a write to group 1 would also match the
        // row "10=NULL".
        const QString key = write.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString &row : after) {
            if (row.startsWith(key))
                row = write;
        }
    }
    QCOMPARE(::communities(), after);
}

void TestCommunities::failedLinkWritesNothing()
{
    // Only group 10 is refused, so the write of 8 to group 4 succeeds first and the failure comes
    // halfway. ABORT undoes just the statement that fired the trigger; the earlier write goes only
    // if both updates share a transaction that is rolled back.
    Sql::run(db(), QStringLiteral("create temp trigger refuse_current before update of iCommunity on groups "
                                  "when new.iGroupID = 10 begin select raise(ABORT, 'запрещено'); end"));
    GroupCommunities communities(db());
    CommunityComboState combo;
    combo.items = communities.communitiesInUse();
    const CommunityComboState shown = combo;
    const QStringList before = ::communities();

    ScriptedPrompts prompts;
    TreeScript script;
    script.link(QStringLiteral("g:4"));
    bool failed = false;
    try {
        communities.linkThroughTree(prompts, 10, combo, script.chooser());
    } catch (const DatabaseError &error) {
        failed = true;
        QVERIFY2(error.text().contains(QStringLiteral("запрещено")), qPrintable(error.text()));
    }
    // init() empties tables but leaves triggers alone, so a trigger kept after this test would
    // also refuse the write to group 10 in comboChange().
    Sql::run(db(), QStringLiteral("drop trigger temp.refuse_current"));
    QVERIFY(failed);
    // The new identifier the other group was given goes with the refused write.
    QCOMPARE(::communities(), before);
    // The log row for group 4 was written inside the same transaction, so it has to vanish with
    // the update that caused it.
    QCOMPARE(writes(), QStringList());
    // The combo may change only after the writes have succeeded; otherwise the page would offer an
    // 8 that no group has.
    QCOMPARE(combo.items, shown.items);
    QCOMPARE(combo.index, shown.index);
}

void TestCommunities::comboChange_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("stored");

    // An identifier is cleared by storing 0, not NULL.
    QTest::newRow("\"[нет]\" over an identifier writes 0") << 2 << "[нет]" << QStringList{"2=0"} << "2=0";
    // NULL and "[нет]" both count as 0, so nothing differs and the stored NULL stays as it is.
    QTest::newRow("\"[нет]\" over none writes nothing") << 10 << "[нет]" << QStringList{} << "10=NULL";
    QTest::newRow("a number over none") << 10 << "5" << QStringList{"10=5"} << "10=5";
    QTest::newRow("the same number writes nothing") << 2 << "3" << QStringList{} << "2=3";
    QTest::newRow("another number") << 2 << "7" << QStringList{"2=7"} << "2=7";
}

void TestCommunities::comboChange()
{
    QFETCH(int, group);
    QFETCH(QString, chosen);
    QFETCH(QStringList, written);
    QFETCH(QString, stored);

    GroupCommunities communities(db());
    CommunityComboState combo;
    combo.items = communities.communitiesInUse();
    combo.index = int(combo.items.indexOf(chosen));
    // indexOf() gives -1 for a text that is not listed, and number() reads -1 as 0, so a mistyped
    // row would pass for "[нет]" if this did not stop it.
    QVERIFY(combo.index >= 0);
    communities.storeComboChoice(group, combo);
    QCOMPARE(writes(), written);
    // Compares whole rows, so "2=7" has to be the complete entry of group 2.
    QVERIFY(::communities().contains(stored));
}

void TestCommunities::comboNumber_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number");

    QTest::newRow("[нет]") << QStringList{"[нет]", "3"} << 0 << 0;
    QTest::newRow("a number") << QStringList{"[нет]", "3"} << 1 << 3;
    QTest::newRow("a negative number") << QStringList{"[нет]", "-2"} << 1 << -2;
    // An index of -1 reads as 0, the same as "[нет]", and no list entry is looked up for it.
    QTest::newRow("nothing chosen") << QStringList{"[нет]", "3"} << -1 << 0;
}

void TestCommunities::comboNumber()
{
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(int, number);
    CommunityComboState combo{items, index};
    QCOMPARE(combo.number(), number);

    // Choosing a number not listed keeps the choice.
    combo.selectNumber(42);
    QCOMPARE(combo.index, index);
}

// As the tests touch only models and data, an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCommunities)
#include "tst_communities.moc"
