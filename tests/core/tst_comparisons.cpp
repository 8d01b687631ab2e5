/*
 * Checks the comparison items of a scheme target from the controller's commands down to the
 * database table: how rows become nodes, and how adding, editing and deleting change tree and
 * table together. Tests that need the whole set-up build a Loaded, which fills a database from
 * Content, focuses target 10 in the scheme tree and loads its comparisons. They then focus a node,
 * queue what the dialogs or prompts are to answer, call a controller command and compare the tree,
 * written out by dump(), with rows read back by row() or table(). Answers have to be queued first,
 * because the scripts run inside the command. The commands depend on two separate focuses: the
 * target in the scheme tree and the node in the comparison tree.
 */
#include "controllerfixture.h"
#include "dialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/comparisontreemodel.h"
#include "core/scoring/conditiondialog.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <array>

namespace {

// Target 10's items in table order: a condition of group 3 before the group's row, a calculation
// (with a scale left from another kind), the group, a text, a second condition of group 3, a
// condition of a group that does not exist, a row of an unknown kind, a top-level condition and
// a condition whose "group" is a calculation. Target 11 has one item of its own.
const char *const Content =
    "insert into motivations (iMotivationID, vcMotivationText) values (1, 'M');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText) values (10, 1, 'T');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText) values (11, 1, 'U');"
    "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcEvaluate, vcYes, vcNo) values (1, 10, 3, 8, 'e1', 'y1', 'n1');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcFunc, vcArgs, vcText, vcMarkScale, vcVisible) values (2, 10, 5, 'sum', 'f', 'a', 'calc text', 'stale', 'old');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType) values (3, 10, 7);"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcMarkScale, vcVisible, vcText, vcFunc) values (4, 10, 6, 'txt', 'scale', 'v', 'body', 'oldfunc');"
    "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcEvaluate, vcYes, vcNo) values (5, 10, 3, 8, 'e5', 'y5', 'n5');"
    "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcEvaluate, vcYes, vcNo) values (6, 10, 99, 8, 'lost', 'y6', 'n6');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName) values (7, 10, 4, 'unknown');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcEvaluate, vcYes, vcNo) values (8, 10, 9, 'e8', 'y8', 'n8');"
    "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcEvaluate) values (9, 10, 2, 8, 'e9');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcEvaluate) values (20, 11, 9, 'other target')";

// The tree as text: one line per node, indented under its group, "kind:key", "!" when marked.
QStringList dump(const ComparisonTreeModel &model, const QModelIndex &parent = {})
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const RInterpretationData item = model.item(i);
        // The indent is two spaces at whatever depth, so a line tells only top level from below;
        // the group a child belongs to is read from the line order, as in "7:3" followed by "
        // 8:1".
        out << QString(parent.isValid() ? "  " : "") + QString("%1:%2").arg(item.NodeType).arg(item.ComparsionID)
                   + (model.isOrphan(i) ? "!" : "");
        out << dump(model, i);
    }
    return out;
}

// Searches depth first, each node before its children, and returns an invalid index when the key
// is not in the tree. The tests use that result both as "not found" and as the proof that a node
// is gone.
QModelIndex nodeOf(const ComparisonTreeModel &model, int key, const QModelIndex &parent = {})
{
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        if (model.item(i).ComparsionID == key)
            return i;
        const QModelIndex below = nodeOf(model, key, i);
        if (below.isValid())
            return below;
    }
    return {};
}

// The interpretation dialog as a script: records "interpretation|caption|TypeText|InterpretationID|
// Name|MarkScale|Func" as it opens, then either takes the queued values and confirms or cancels.
class InterpretationScript : public DialogScript<std::optional<RInterpretationData>>
{
public:
    // The name given to the base class says which dialog this script stands for.
    InterpretationScript() : DialogScript(QStringLiteral("the interpretation dialog")) {}
    void confirm(const RInterpretationData &values) { enqueue(values); }
    // A cancel is queued as an empty value, so it takes its place in the queue like a confirmation
    // and counts as a used answer.
    void cancel() { enqueue(std::nullopt); }

    // Stands in for the dialog's editor: true means confirmed. Only the fields a user can fill in
    // are copied over, so the item's keys and node type stay what the controller put there, and
    // the controller has to derive the kind from TypeText itself.
    bool open(ComparisonItemValues &shown)
    {
        RInterpretationData &item = shown.item;
        // Recorded before the answer is taken and before anything is overwritten, so asked holds
        // what the controller passed in, even when the dialog is then cancelled.
        asked << QString("interpretation|%1|%2|%3|%4|%5|%6")
                     .arg(shown.caption, item.TypeText)
                     .arg(item.InterpretationID)
                     .arg(item.Name, item.MarkScale, item.Func);
        const auto answer = next();
        // Two levels of optional: the outer one is empty when next() yields no answer, the inner
        // one when cancel() was queued. Both leave the item untouched.
        if (!answer || !*answer)
            return false;
        const RInterpretationData &values = **answer;
        item.TypeText = values.TypeText;
        item.Name = values.Name;
        item.MarkScale = values.MarkScale;
        item.Visible = values.Visible;
        item.Func = values.Func;
        item.Args = values.Args;
        item.Text = values.Text;
        return true;
    }
};

// The condition dialog as a script, through ExecuteConditionDialog: records
// "condition|expression|fulfilment|non-fulfilment" as it opens, leaves the queued values in the
// edits and closes with the queued result.
class ConditionScript : public DialogScript<QPair<bool, std::array<QString, 3>>>
{
public:
    ConditionScript() : DialogScript(QStringLiteral("the condition dialog")) {}
    // Unlike a cancel of the interpretation script, a refusal here carries values too, so a test
    // can check that edits left in a cancelled dialog are ignored.
    void answer(bool confirmed, const QString &evaluate, const QString &yes, const QString &no)
    {
        enqueue(qMakePair(confirmed, std::array<QString, 3>{evaluate, yes, no}));
    }

    bool open(ConditionDialogState &condition)
    {
        // Passing through the real ExecuteConditionDialog, rather than filling the state directly,
        // keeps its handling of the editor's result and values under test.
        return ExecuteConditionDialog(condition, [this](ConditionDialogState &state) {
            asked << QString("condition|%1|%2|%3").arg(state.evaluate, state.yes, state.no);
            const auto answer = next();
            if (!answer)
                return false;
            // The three edits are written whatever the result is; answer->first alone tells the
            // caller whether they count.
            state.evaluate = answer->second[0];
            state.yes = answer->second[1];
            state.no = answer->second[2];
            return answer->first;
        });
    }
};

// Builds what the user enters in the interpretation dialog. Visible and Args are fixed, and Text
// follows the name, so values("calc", "new") gives "text of new". NodeType is left at its default
// on purpose of the check that the kind comes from the type text.
RInterpretationData values(const QString &type, const QString &name, const QString &scale = QString(),
                           const QString &func = QString())
{
    RInterpretationData item;
    item.TypeText = type;
    item.Name = name;
    item.MarkScale = scale;
    item.Visible = "vis";
    item.Func = func;
    item.Args = "args";
    item.Text = "text of " + name;
    return item;
}

// Reads one row as its fields joined by "|", in the order of the select: kind 0, group key 1, name
// 2, scale 3, function 4, text 5, expression 6, fulfilment 7, non-fulfilment 8. The section()
// calls in the tests count on these positions, so a new column belongs at the end.
QString row(const QString &db, int key)
{
    const QStringList rows = TestFolder::rows(
        db, QString("select iNodeType, iOrComparsionID, vcName, vcMarkScale, vcFunc, vcText, vcEvaluate, vcYes, vcNo "
                    "from comparsions where iComparsionID = %1")
                .arg(key));
    // value(0) turns a missing row into an empty string instead of an out-of-range access; tests
    // use this to see that a row was deleted.
    return rows.value(0);
}

}

// Each private slot is a test of its own; where a slot has a partner ending in _data, Qt Test runs
// it once for each row that partner adds. Tests share no state, since each one builds its own
// fixture.
class TestComparisons : public QObject
{
    Q_OBJECT

    // The fixture with target 10's tree loaded and target 10 focused in the scheme tree.
    struct Loaded
    {
        // Declared first so that it is built before the members that use the controller and
        // destroyed after them; the tester in particular watches a model the controller owns.
        ControllerFixture fixture{Content};
        std::unique_ptr<QAbstractItemModelTester> tester;
        InterpretationScript interpretation;
        ConditionScript condition;

        Loaded()
        {
            // Attached before the views are loaded, so the tester also sees the signals of the
            // first fill and not only those of later changes.
            tester = std::make_unique<QAbstractItemModelTester>(&controller().comparisonTree());
            fixture.loadViews();
            // The first argument picks the level of the scheme tree, 2 for targets and 1 for
            // motivations. The add and edit commands need a target focused here; a loaded
            // comparison tree alone is not enough.
            controller().focusNode(controller().schemeTree().findFirst(2, 10));
            controller().LoadComparisonTree(10);
        }
        TMotivationController &controller() { return fixture.controller(); }
        ComparisonTreeModel &tree() { return controller().comparisonTree(); }
        ComparisonDialogs dialogs()
        {
            // The callbacks capture this, so the returned dialogs may be used only while this
            // Loaded lives. They reach the same script objects on each call, which is why answers
            // may be queued before or after dialogs() is called.
            return {[this](ComparisonItemValues &item) { return interpretation.open(item); },
                    [this](ConditionDialogState &state) { return condition.open(state); }};
        }
        // Makes the node with this key the current one in the comparison tree; key 0 clears the
        // current node, which stands for "nothing focused".
        void focus(int key)
        {
            const QModelIndex node = key == 0 ? QModelIndex() : nodeOf(tree(), key);
            // A key that is not in the tree fails here, so a mistyped key cannot pass for the
            // "nothing focused" case.
            QVERIFY(key == 0 || node.isValid());
            controller().comparisonSelection().setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
        }
        // Counts the rows, not the nodes: target 10 starts with nine, including key 7, whose kind
        // the tree does not show.
        QStringList table() { return TestFolder::rows(fixture.db(), "select iComparsionID from comparsions where iTargetID = 10"); }
    };

private slots:
    void loadingPlacesEveryKind()
    {
        Loaded t;
        // The group's conditions follow it although the first stands before the group's row; a
        // condition with no group of its kind stays where it stands, marked; kind 4 is not shown.
        QCOMPARE(dump(t.tree()), QStringList({"5:2", "7:3", "  8:1", "  8:5", "6:4", "8:6!", "9:8", "8:9!"}));
        // Loading leaves no node current, so a command called straight after it acts as with
        // nothing focused.
        QVERIFY(!t.controller().comparisonSelection().currentIndex().isValid());

        const QModelIndex orphan = nodeOf(t.tree(), 6);
        // The marker is part of the display text and comes before the node's usual text, so a lost
        // condition can still be read in full.
        QVERIFY(orphan.data().toString().startsWith(ComparisonTreeModel::orphanMarker() + "Выражение: lost\r\n"));
        QVERIFY(ComparisonTreeModel::orphanMarker().contains("ИЛИ"));
        // A lost condition has the kind of a group member but stands at the top, so its level is
        // 0, while a real member such as key 5 has level 1.
        QCOMPARE(orphan.data(ComparisonTreeModel::LevelRole).toInt(), 0);
        QCOMPARE(nodeOf(t.tree(), 5).data(ComparisonTreeModel::LevelRole).toInt(), 1);
        QVERIFY(!nodeOf(t.tree(), 5).data(ComparisonTreeModel::OrphanRole).toBool());

        // A node keeps the fields of its kind only.
        const RInterpretationData calc = t.tree().item(nodeOf(t.tree(), 2));
        // The row of key 2 holds 'stale' and 'old' in these columns. They are dropped on loading
        // because a calculation has no use for them, yet they stay in the table and return when
        // the item is edited.
        QCOMPARE(calc.MarkScale, QString());
        QCOMPARE(calc.Visible, QString());
        QCOMPARE(calc.Func, QString("f"));
        // The same the other way round: a text drops the 'oldfunc' of its row.
        QCOMPARE(t.tree().item(nodeOf(t.tree(), 4)).Func, QString());

        // Another target replaces the tree.
        t.controller().LoadComparisonTree(11);
        QCOMPARE(dump(t.tree()), QStringList({"9:20"}));
        // There is no target 12, so the load must empty the tree rather than keep the nodes of
        // target 11.
        t.controller().LoadComparisonTree(12);
        QCOMPARE(t.tree().rowCount(), 0);
    }

    void groupsAfterManyConditions()
    {
        // Many conditions of several groups whose rows all come last: each finds its group.
        QString script = "insert into motivations (iMotivationID, vcMotivationText) values (1, 'M');"
                         "insert into targets (iTargetID, iMotivationID, vcTargetText) values (10, 1, 'T');";
        // Key i + 1 goes to group 1001 + i % 3, so keys 1, 4, 7 up to 298 belong to 1001, keys 2
        // to 299 to 1002 and keys 3 to 300 to 1003: 100 conditions for each group.
        for (int i = 0; i < 300; ++i)
            script += QString("insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType) values (%1, 10, %2, 8);")
                          .arg(i + 1)
                          .arg(1001 + i % 3);
        for (int g = 0; g < 3; ++g)
            script += QString("insert into comparsions (iComparsionID, iTargetID, iNodeType) values (%1, 10, 7);").arg(1001 + g);
        ControllerFixture fixture(script);
        QAbstractItemModelTester tester(&fixture.controller().comparisonTree());
        fixture.controller().LoadComparisonTree(10);
        const ComparisonTreeModel &tree = fixture.controller().comparisonTree();
        // Exactly three top-level nodes means that no condition was left outside as lost, although
        // its group had not been read yet when its own row came up.
        QCOMPARE(tree.rowCount(), 3);
        for (int g = 0; g < 3; ++g) {
            const QModelIndex group = tree.index(g, 0);
            QCOMPARE(tree.item(group).ComparsionID, 1001 + g);
            QCOMPARE(tree.rowCount(group), 100);
            QCOMPARE(tree.item(tree.index(0, 0, group)).ComparsionID, g + 1);
            // The last member of group g comes from i = 297 + g, so its key is 298 + g. Together
            // with the first key, g + 1, this shows that members keep the table order.
            QCOMPARE(tree.item(tree.index(99, 0, group)).ComparsionID, 298 + g);
        }
    }

    void nodeTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The text given for measuring may differ from the one shown, so it has a column of its
        // own.
        QTest::addColumn<QString>("measured");
        const QString condition = "Выражение: E\r\nУсловие выполнения: Y\r\nУсловие невыполнения: N\r\n\r\n";
        QTest::newRow("calculation") << 5 << "Название: Nm\r\nФункция: F\r\nПараметры: A\r\n\r\n"
                                     << "Название: Nm\r\nФункция: F\r\nПараметры: A\r\n\r\n";
        // The one kind where the two differ: the displayed text puts the body on a new line after
        // its label, the measured one keeps it on the same line.
        QTest::newRow("text") << 6 << "Шкала: S\r\nУсловие отображение результата: V\r\nТекст: \r\nTx\r\n\r\n"
                              << "Шкала: S\r\nУсловие отображение результата: V\r\nТекст: Tx\r\n\r\n";
        QTest::newRow("group") << 7 << "ИЛИ" << "ИЛИ";
        QTest::newRow("in group") << 8 << condition << condition;
        QTest::newRow("top condition") << 9 << condition << condition;
    }
    void nodeTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, measured);
        // All fields are filled for every kind, so a text that picked up a field of another kind
        // would show it and fail.
        RInterpretationData item;
        item.NodeType = kind;
        item.Name = "Nm";
        item.Func = "F";
        item.Args = "A";
        item.MarkScale = "S";
        item.Visible = "V";
        item.Text = "Tx";
        item.Evaluate = "E";
        item.Yes = "Y";
        item.No = "N";
        ComparisonTreeModel model;
        QAbstractItemModelTester tester(&model);
        // Kind 8 is appended at the top level here and its expected text has no marker: appending
        // does not mark a node as lost by its kind and place alone.
        const QModelIndex node = model.appendItem({}, item);
        QCOMPARE(node.data().toString(), text);
        QCOMPARE(node.data(ComparisonTreeModel::MeasureTextRole).toString(), measured);
        QCOMPARE(node.data(ComparisonTreeModel::KindRole).toInt(), kind);
    }

    void commandsByFocusedKind_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("focused");       // key of the focused node, 0 none
        QTest::addColumn<QString>("dialog");    // the dialog that opens, empty for none
        QTest::addColumn<QString>("added");     // the new row: "kind|group key" (NULL none), empty for no row
        QTest::addColumn<int>("parent");        // key of the new node's group, 0 top level
        QTest::addColumn<bool>("focusesNew");

        // The dialog is answered with "calc", hence kind 5. An interpretation is added at the top
        // level and the focus does not move to it.
        QTest::newRow("add, nothing focused") << "add" << 0 << "interpretation" << "5|NULL" << 0 << false;
        QTest::newRow("add on a calculation") << "add" << 2 << "interpretation" << "5|NULL" << 0 << false;
        QTest::newRow("add on a text") << "add" << 4 << "interpretation" << "5|NULL" << 0 << false;
        QTest::newRow("add on a condition") << "add" << 8 << "interpretation" << "5|NULL" << 0 << false;
        // With a group focused the same command takes another path: it asks nothing and adds an
        // empty group beside the focused one.
        QTest::newRow("add on a group adds a group") << "add" << 3 << "" << "7|NULL" << 0 << false;
        // A member of a group passes its own group on: key 5 belongs to group 3, so the new
        // condition gets 3 as its group and becomes the current node.
        QTest::newRow("add in a group") << "add" << 5 << "condition" << "8|3" << 3 << true;
        // Key 6 names group 99 but has no group node above it, so it is treated like an item
        // outside a group and nothing is ever added to the missing group.
        QTest::newRow("add on a lost condition") << "add" << 6 << "interpretation" << "5|NULL" << 0 << false;
        QTest::newRow("or group") << "or" << 8 << "" << "7|NULL" << 0 << false;
        QTest::newRow("nest in a group") << "nest" << 3 << "condition" << "8|3" << 3 << true;
        QTest::newRow("nest beside a member") << "nest" << 1 << "condition" << "8|3" << 3 << true;
        // Nesting needs a group, either focused or above the focused node. In this row and the
        // four after it there is none, so no dialog opens and no row is written.
        QTest::newRow("nest, nothing focused") << "nest" << 0 << "" << "" << 0 << false;
        QTest::newRow("nest on a calculation") << "nest" << 2 << "" << "" << 0 << false;
        QTest::newRow("nest on a text") << "nest" << 4 << "" << "" << 0 << false;
        QTest::newRow("nest on a condition") << "nest" << 8 << "" << "" << 0 << false;
        QTest::newRow("nest on a lost condition") << "nest" << 6 << "" << "" << 0 << false;
        // This command makes a top-level condition of kind 9 even when the focus is on a group or
        // inside one.
        QTest::newRow("condition on a group") << "condition" << 3 << "condition" << "9|NULL" << 0 << true;
        QTest::newRow("condition in a group") << "condition" << 5 << "condition" << "9|NULL" << 0 << true;
    }
    void commandsByFocusedKind()
    {
        QFETCH(QString, command);
        QFETCH(int, focused);
        QFETCH(QString, dialog);
        QFETCH(QString, added);
        QFETCH(int, parent);
        QFETCH(bool, focusesNew);

        Loaded t;
        t.focus(focused);
        const QStringList before = dump(t.tree());
        // Only the dialog that should open gets an answer; verifyAllUsed() below then fails if the
        // command did not open it.
        if (dialog == "interpretation")
            t.interpretation.confirm(values("calc", "n", "", "fn"));
        else if (dialog == "condition")
            t.condition.answer(true, "ex", "ye", "no");
        const ComparisonDialogs dialogs = t.dialogs();
        if (command == "add")
            t.controller().addComparisonCommand(dialogs);
        else if (command == "or")
            t.controller().addOrComparisonCommand();
        else if (command == "nest")
            t.controller().nestComparisonCommand(dialogs);
        else
            t.controller().addCompareCommand(dialogs);
        QVERIFY(t.interpretation.verifyAllUsed());
        QVERIFY(t.condition.verifyAllUsed());
        // A new item opens with -1 as its InterpretationID and empty fields, whereas editing opens
        // with 0, as the edit tests show.
        if (dialog == "interpretation")
            QCOMPARE(t.interpretation.asked, QStringList({"interpretation|Создание сравнения||-1|||"}));
        if (dialog == "condition")
            QCOMPARE(t.condition.asked, QStringList({"condition|||"}));

        // Key 20, of target 11, is the highest in Content. An added row has to come out above it,
        // so a maximum that is still 20 means nothing was inserted for any target.
        const QStringList rows = TestFolder::rows(t.fixture.db(), "select Max(iComparsionID) from comparsions");
        const int newKey = rows.value(0).toInt();
        if (added.isEmpty()) {
            QCOMPARE(newKey, 20);
            QCOMPARE(dump(t.tree()), before);
            return;
        }
        QCOMPARE(row(t.fixture.db(), newKey).section('|', 0, 1), added);
        const QModelIndex node = nodeOf(t.tree(), newKey);
        QVERIFY(node.isValid());
        // A top-level node has an invalid parent, and item() of an invalid index has the key 0,
        // which is the 0 of the "parent" column.
        QCOMPARE(t.tree().item(node.parent()).ComparsionID, parent);
        // A new node is the last of its level.
        QCOMPARE(node.row(), t.tree().rowCount(node.parent()) - 1);
        QCOMPARE(dump(t.tree()).size(), before.size() + 1);
        // Commands that do not focus the new node must leave the old focus where it was, so that
        // repeating the command acts on the same place.
        if (focusesNew)
            QCOMPARE(t.controller().comparisonSelection().currentIndex(), node);
        else if (focused != 0)
            QCOMPARE(t.tree().item(t.controller().comparisonSelection().currentIndex()).ComparsionID, focused);
        // The new node reads as the reloaded tree reads it.
        const RInterpretationData shown = t.tree().item(node);
        t.controller().LoadComparisonTree(10);
        const RInterpretationData reloaded = t.tree().item(nodeOf(t.tree(), newKey));
        QCOMPARE(ComparisonTreeModel::nodeText(shown), ComparisonTreeModel::nodeText(reloaded));
        QCOMPARE(shown.NodeType, reloaded.NodeType);
    }

    void noTargetNoChange()
    {
        // A motivation focused in the scheme tree: adding and editing do nothing, no dialog opens.
        Loaded t;
        t.controller().focusNode(t.controller().schemeTree().findFirst(1, 1));
        // Key 5 would accept the edit and nest commands, so it is the missing target alone that
        // stops them.
        t.focus(5);
        const ComparisonDialogs dialogs = t.dialogs();
        t.controller().addComparisonCommand(dialogs);
        t.controller().addOrComparisonCommand();
        t.controller().nestComparisonCommand(dialogs);
        t.controller().addCompareCommand(dialogs);
        t.controller().editComparisonCommand(dialogs);
        QCOMPARE(t.table().size(), 9);
        QVERIFY(t.interpretation.asked.isEmpty());
        QVERIFY(t.condition.asked.isEmpty());
        // Deleting makes no target check.
        t.controller().deleteComparisonCommand();
        // No confirmation is queued, so this delete counts on the prompts answering yes when the
        // queue is empty.
        QCOMPARE(t.table().size(), 8);
    }

    void blankConditions()
    {
        Loaded t;
        // Nesting needs a group in focus. The blank and cancelled attempts leave the focus there,
        // so it is set only once.
        t.focus(3);
        // Blank after trimming in all three: nothing added, in a group or at the top level; one
        // field with text is enough, and a cancelled dialog adds nothing.
        t.condition.answer(true, " ", "\t", "");
        t.controller().nestComparisonCommand(t.dialogs());
        t.condition.answer(true, "", " ", "  ");
        t.controller().addCompareCommand(t.dialogs());
        t.condition.answer(false, "e", "y", "n");
        t.controller().addCompareCommand(t.dialogs());
        QCOMPARE(t.table().size(), 9);
        t.condition.answer(true, "", "", "only no");
        t.controller().addCompareCommand(t.dialogs());
        // Nine rows plus the one added for "only no"; the three attempts before it wrote nothing.
        QCOMPARE(t.table().size(), 10);

        // Editing to three blanks stores them, in the row and in the node.
        t.focus(5);
        t.condition.answer(true, "", "", "");
        t.controller().editComparisonCommand(t.dialogs());
        // The dialog opened on the old values, so the blanks below come from the answer and not
        // from a failed read.
        QCOMPARE(t.condition.asked.last(), QString("condition|e5|y5|n5"));
        // The cleared fields are stored as empty strings while the unused columns stay NULL, which
        // is why the line ends in bare separators and not in NULL.
        QCOMPARE(row(t.fixture.db(), 5), QString("8|3|NULL|NULL|NULL|NULL|||"));
        QCOMPARE(nodeOf(t.tree(), 5).data().toString(),
                 QString("Выражение: \r\nУсловие выполнения: \r\nУсловие невыполнения: \r\n\r\n"));
        // Cancelled: neither changes.
        t.condition.answer(false, "x", "x", "x");
        t.controller().editComparisonCommand(t.dialogs());
        QCOMPARE(row(t.fixture.db(), 5), QString("8|3|NULL|NULL|NULL|NULL|||"));
        QCOMPARE(t.tree().item(nodeOf(t.tree(), 5)).Evaluate, QString());
    }

    void editsConditionOfItsTargetOnly()
    {
        // The update names the target too: a tree loaded for target 11 and edited while target
        // 10 is focused in the scheme tree leaves the row of target 11 alone.
        Loaded t;
        t.controller().LoadComparisonTree(11);
        t.focus(20);
        t.condition.answer(true, "changed", "", "");
        t.controller().editComparisonCommand(t.dialogs());
        // Field 6 of row() is the expression. It must still be the text from Content although the
        // dialog was confirmed with "changed".
        QCOMPARE(row(t.fixture.db(), 20).section('|', 6, 6), QString("other target"));
    }

    void scriptComesBackAsCalc()
    {
        Loaded t;
        t.interpretation.confirm(values("script", "s", "", ""));
        t.controller().addComparisonCommand(t.dialogs());
        const int key = TestFolder::rows(t.fixture.db(), "select Max(iComparsionID) from comparsions").value(0).toInt();
        // The type name itself is not kept: "script" is stored as kind 5, the same as "calc".
        // Reading kind 5 back can therefore only give "calc", as the edit dialog shows below.
        QCOMPARE(row(t.fixture.db(), key).section('|', 0, 0), QString("5"));
        // Adding an interpretation does not focus it, so the new node has to be focused before it
        // can be edited.
        t.focus(key);
        t.interpretation.cancel();
        t.controller().editComparisonCommand(t.dialogs());
        QCOMPARE(t.interpretation.asked.last(), QString("interpretation|Редактирование сравнения|calc|0|s||"));
    }

    void editReadsTheRow_data()
    {
        // For each case: the item, the record the dialog must open with, the type chosen in it,
        // and the kind that results. "TEXT" in capitals gives kind 6, so the type is matched
        // without regard to case.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("kind");
        // The dialog opens on the row, with the fields the node does not keep.
        QTest::newRow("calculation to text") << 2 << "interpretation|Редактирование сравнения|calc|0|sum|stale|f"
                                             << "TEXT" << 6;
        QTest::newRow("text to calculation") << 4 << "interpretation|Редактирование сравнения|text|0|txt|scale|oldfunc"
                                             << "calc" << 5;
        QTest::newRow("text stays") << 4 << "interpretation|Редактирование сравнения|text|0|txt|scale|oldfunc"
                                    << "text" << 6;
    }
    void editReadsTheRow()
    {
        QFETCH(int, key);
        QFETCH(QString, opened);
        QFETCH(QString, chosen);
        QFETCH(int, kind);
        Loaded t;
        t.focus(key);
        t.interpretation.confirm(values(chosen, "new", "newscale", "newfunc"));
        t.controller().editComparisonCommand(t.dialogs());
        QCOMPARE(t.interpretation.asked, QStringList({opened}));
        // All the entered fields go into the row whatever the kind: a text keeps "newfunc" in the
        // table although its node drops it. Changing the kind back later therefore loses nothing.
        QCOMPARE(row(t.fixture.db(), key), QString("%1|NULL|new|newscale|newfunc|text of new|NULL|NULL|NULL").arg(kind));
        const QModelIndex node = nodeOf(t.tree(), key);
        // The node is changed in place when its kind changes, or is at least current again
        // afterwards, so the user stays on the edited item.
        QCOMPARE(t.controller().comparisonSelection().currentIndex(), node);
        const RInterpretationData item = t.tree().item(node);
        QCOMPARE(item.NodeType, kind);
        QCOMPARE(item.Name, QString("new"));
        // The node holds what a load of the target gives an item of its kind.
        if (kind == 6)
            QCOMPARE(item.MarkScale, QString("newscale"));
        else
            QCOMPARE(item.Func, QString("newfunc"));
        QCOMPARE(item.Text, QString("text of new"));
        QVERIFY(node.data().toString().contains(kind == 6 ? "Шкала: newscale" : "Функция: newfunc"));
    }

    void editGroupOrNothing()
    {
        Loaded t;
        // Key 0 is no node at all and key 3 a group, which has no fields to edit; neither may open
        // a dialog.
        for (int key : {0, 3}) {
            t.focus(key);
            t.controller().editComparisonCommand(t.dialogs());
        }
        QVERIFY(t.interpretation.asked.isEmpty());
        QVERIFY(t.condition.asked.isEmpty());
    }

    void deleteQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        const QString ask = "confirm|Подтверждение|Вы действительно хотите удалить сравнение ";
        // The question ends in name, comma, scale. Both are empty for groups and conditions, which
        // leaves a bare ", ".
        QTest::newRow("group") << 3 << ask + ", " << QStringList({"5:2", "6:4", "8:6!", "9:8", "8:9!"});
        QTest::newRow("text") << 4 << ask + "txt, scale"
                              << QStringList({"5:2", "7:3", "  8:1", "  8:5", "8:6!", "9:8", "8:9!"});
        // The scale is missing from the question although the row holds 'stale': the text is built
        // from the node, not from the table. Key 9 disappears along with key 2, because it names 2
        // as its group.
        QTest::newRow("calculation") << 2 << ask + "sum, "
                                     << QStringList({"7:3", "  8:1", "  8:5", "6:4", "8:6!", "9:8"});
        QTest::newRow("member") << 5 << ask + ", " << QStringList({"5:2", "7:3", "  8:1", "6:4", "8:6!", "9:8", "8:9!"});
        QTest::newRow("lost condition") << 6 << ask + ", " << QStringList({"5:2", "7:3", "  8:1", "  8:5", "6:4", "9:8", "8:9!"});
    }
    void deleteQuestion()
    {
        QFETCH(int, key);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        Loaded t;
        const QStringList before = dump(t.tree());
        const QStringList tableBefore = t.table();
        t.focus(key);
        // Refused first, to show that neither tree nor table changes before the user agrees; the
        // same delete is then confirmed with the focus still in place.
        t.fixture.prompts().confirmations << false;
        t.controller().deleteComparisonCommand();
        QCOMPARE(t.fixture.prompts().asked, QStringList({question}));
        QCOMPARE(dump(t.tree()), before);
        QCOMPARE(t.table(), tableBefore);

        t.fixture.prompts().confirmations << true;
        t.controller().deleteComparisonCommand();
        QCOMPARE(dump(t.tree()), left);
        // The table loses what the tree lost: the rows naming the deleted key as their group go
        // too, from both (the calculation takes the lost condition that named it).
        t.controller().LoadComparisonTree(10);
        QCOMPARE(dump(t.tree()), left);
        // Keys 1, 3 and 5 are gone. Key 7 remains, a row the tree never shows, so only the table
        // can prove that it was spared.
        if (key == 3)
            QCOMPARE(t.table(), QStringList({"2", "4", "6", "7", "8", "9"}));
    }

    void deleteGroupIsOneTransaction()
    {
        Loaded t;
        // The second statement fails: the group's row, deleted by the first, comes back.
        Sql::run(t.controller().database(),
                 "create trigger keepMembers before delete on comparsions when old.iOrComparsionID = 3 "
                 "begin select raise(abort, 'members are kept'); end");
        t.focus(3);
        t.fixture.prompts().confirmations << true;
        try {
            t.controller().deleteComparisonCommand();
            // Reached only when no exception was thrown; otherwise control is already in the
            // handler.
            QFAIL("the failing delete went through");
        } catch (const DatabaseError &error) {
            QVERIFY(error.text().contains("members are kept"));
        }
        QCOMPARE(t.table().size(), 9);
        // The tree must be untouched as well, so nodes may be removed only after the database work
        // has succeeded.
        QCOMPARE(dump(t.tree()), QStringList({"5:2", "7:3", "  8:1", "  8:5", "6:4", "8:6!", "9:8", "8:9!"}));
        // The connection is not left inside a transaction: the next delete runs and stays.
        Sql::run(t.controller().database(), "drop trigger keepMembers");
        // The group is still focused after the failure, so the delete can simply be repeated. It
        // takes rows 1, 3 and 5, which leaves six of the nine.
        t.controller().deleteComparisonCommand();
        QCOMPARE(t.table().size(), 6);
    }

    void addedConditionAtOnce()
    {
        // Added in a group, then edited and deleted without the tree being read again.
        Loaded t;
        t.focus(3);
        t.condition.answer(true, "a", "b", "c");
        t.controller().nestComparisonCommand(t.dialogs());
        // Nesting moves the focus to the new condition, so the edit and delete below reach it
        // without another call of focus().
        const QModelIndex added = t.controller().comparisonSelection().currentIndex();
        // The key is kept as a number because the index is of no use once the node has been
        // deleted.
        const int key = t.tree().item(added).ComparsionID;
        QCOMPARE(row(t.fixture.db(), key), QString("8|3|NULL|NULL|NULL|NULL|a|b|c"));
        t.condition.answer(true, "a2", "b2", "c2");
        t.controller().editComparisonCommand(t.dialogs());
        QCOMPARE(t.condition.asked.last(), QString("condition|a|b|c"));
        QCOMPARE(row(t.fixture.db(), key), QString("8|3|NULL|NULL|NULL|NULL|a2|b2|c2"));
        t.controller().deleteComparisonCommand();
        QCOMPARE(row(t.fixture.db(), key), QString());
        QVERIFY(!nodeOf(t.tree(), key).isValid());
        // The original members 1 and 5 are left, so only the added condition went.
        QCOMPARE(t.tree().rowCount(nodeOf(t.tree(), 3)), 2);
    }

    void lostConditionCanBeEdited()
    {
        Loaded t;
        t.focus(6);
        t.condition.answer(true, "found", "y", "n");
        t.controller().editComparisonCommand(t.dialogs());
        // The edit changes the three texts and keeps 99 as the group, so the condition remains
        // lost and its node keeps the marker.
        QCOMPARE(row(t.fixture.db(), 6), QString("8|99|NULL|NULL|NULL|NULL|found|y|n"));
        QVERIFY(nodeOf(t.tree(), 6).data().toString().startsWith(ComparisonTreeModel::orphanMarker() + "Выражение: found"));
    }

    void conditionDialogGivesValuesBack()
    {
        ConditionDialogState condition{"e", "y", "n"};
        const bool confirmed = ExecuteConditionDialog(condition, [](ConditionDialogState &state) {
            // Returning true here reports wrong opening values: the check of confirmed after the
            // call then fails.
            if (state.evaluate != "e" || state.yes != "y" || state.no != "n")
                return true;
            state.evaluate = "E";
            state.no.clear();
            return false;
        });
        QVERIFY(!confirmed);
        // Changes made in the editor reach the caller even when it returns false, and an untouched
        // field keeps its value. Callers must look at the result before they use the state.
        QCOMPARE(condition.evaluate, QString("E"));
        QCOMPARE(condition.yes, QString("y"));
        QCOMPARE(condition.no, QString());
        // An empty editor counts as not confirmed instead of being called.
        QVERIFY(!ExecuteConditionDialog(condition, ConditionDialogEditor()));
    }

    void followsTheScheme()
    {
        // A change of the whole content reads the shown target again.
        Loaded t;
        // Deleted directly by SQL, so the model knows nothing of it until the reset is announced;
        // only a fresh read can make "7:3" the first line.
        Sql::run(t.controller().database(), "delete from comparsions where iComparsionID = 2");
        t.controller().notifier().announceReset();
        QCOMPARE(dump(t.tree()).first(), QString("7:3"));

        // Deleting another target leaves the tree; deleting the shown one empties it, and no
        // command reaches its items any more.
        t.focus(3);
        t.controller().focusNode(t.controller().schemeTree().findFirst(2, 11));
        t.fixture.prompts().confirmations << true;
        t.controller().DeleteSchemeNode();
        // Six top-level nodes less key 2 leaves five: 3, 4, 6, 8 and 9. Key 9 is still there
        // because the direct SQL removed only the row of key 2.
        QCOMPARE(t.tree().rowCount(), 5);
        t.controller().focusNode(t.controller().schemeTree().findFirst(2, 10));
        t.fixture.prompts().confirmations << true;
        t.controller().DeleteSchemeNode();
        QCOMPARE(t.tree().rowCount(), 0);
        QCOMPARE(t.controller().comparisonSelection().currentIndex(), QModelIndex());
        t.controller().deleteComparisonCommand();
        // Both confirmations belong to the two deleted targets; the last delete command found no
        // node and asked nothing.
        QCOMPARE(t.fixture.prompts().ofKind("confirm").size(), 2);
    }
};

// Runs without a GUI application, which is enough because scripts take the place of the dialogs.
// The moc file has to be included after the class, since a Q_OBJECT class defined in a source file
// needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestComparisons)
#include "tst_comparisons.moc"
