/*
 * Checks what the org chart tells assistive technology: the tree and item interfaces it offers,
 * what their actions do and which events it sends. Tests change the chart through the model, the
 * selection or an item's action and then ask the interfaces again. For events, init installs
 * listen as the observer, listen adds a line per event to the shared list heard, and tests compare
 * those lines with the expected ones. Some rows carry functions that are run on a fresh Chart, so
 * a row can hold a whole scenario.
 */
#include <QtTest>

#include "core/scheme/chartmodel.h"
#include "core/scheme/nodeidentity.h"
#include "ui/scheme/orgchartaccessible.h"
#include "ui/scheme/orgchartview.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QItemSelectionModel>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A shown chart over a small scheme, its model under the model tester:
//   M1 ─ T1 ─ G1
//      │    └ G2   (drawn on two lines)
//      └ T2        (drawn on two lines)
//   M2 ─ T3
struct Chart
{
    ChartModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QItemSelectionModel selection{&model};
    // Held by pointer so that itemsGoWithTheView can destroy the view while the model and the
    // selection live on.
    std::unique_ptr<OrgChartView> view = std::make_unique<OrgChartView>();
    // Steps that refill the model clear this too: its entries then name nodes that are gone, and
    // add counts its numbers from the size.
    QHash<QString, QPersistentModelIndex> node;

    Chart()
    {
        view->setObjectName(u"dxChart"_s);
        view->resize(640, 420);
        view->setModel(&model, &selection);
        view->show();
    }

    QModelIndex add(const QString &name, const QString &parent = QString(), const QString &text = QString())
    {
        // A missing parent name gives an invalid index and so a root. The numbers follow the order
        // of adding, which makes M2 the sixth; the setIdentity calls for M2 further down pass the
        // same 1 and 6.
        const QModelIndex index =
            model.addNode(node.value(parent), 1, int(node.size()) + 1, text.isEmpty() ? name : text, 130);
        node.insert(name, index);
        return index;
    }

    void addScheme()
    {
        add(u"M1"_s);
        add(u"T1"_s, u"M1"_s);
        add(u"G1"_s, u"T1"_s);
        // This text breaks at a lone CR and the next one at CR LF, so both kinds are checked
        // against the single space in spoken.
        add(u"G2"_s, u"T1"_s, u"Группа\rдва"_s);
        add(u"T2"_s, u"M1"_s, u"Вторая\r\nцель"_s);
        add(u"M2"_s);
        add(u"T3"_s, u"M2"_s);
    }

    // Qt creates the interface on the first request and finds it in its cache afterwards. The
    // cache owns it, so a test must not delete it.
    QAccessibleInterface *tree() const { return QAccessible::queryAccessibleInterface(view.get()); }

    // Searches the tree's present children by what they say, so a node under a closed parent gives
    // null. The pointer may be used only as long as its node exists.
    QAccessibleInterface *item(const QString &name) const
    {
        QAccessibleInterface *t = tree();
        for (int i = 0; i < t->childCount(); ++i) {
            QAccessibleInterface *c = t->child(i);
            if (c && c->text(QAccessible::Name) == spoken(name))
                return c;
        }
        return nullptr;
    }

    // What a reader says for a node: the drawn lines joined by spaces.
    static QString spoken(const QString &name)
    {
        // These two cases must be kept in step with the texts given in addScheme, or item no
        // longer finds the nodes.
        if (name == u"G2"_s)
            return u"Группа два"_s;
        if (name == u"T2"_s)
            return u"Вторая цель"_s;
        return name;
    }

    void select(const QString &name) { selection.setCurrentIndex(node[name], QItemSelectionModel::ClearAndSelect); }

    void expand(const QStringList &names)
    {
        for (const QString &name : names)
            model.setExpanded(node[name], true);
    }
};

// Every event the chart sends, written down while it is sent, with what the item it names
// says at that moment: an event pointing at a stale row shows up as the wrong text.
QStringList heard;

// Item events become "kind@row name", so making M2 current in the closed chart gives "Selection@1
// M2". Table changes become the range of rows and the number of rows present at that moment.
void listen(QAccessibleEvent *event)
{
    QString line;
    if (event->type() == QAccessible::TableModelChanged) {
        const auto *change = static_cast<QAccessibleTableModelChangeEvent *>(event);
        // Asked while the event is being delivered, so the count must already include the change:
        // opening M1 reports rows 1-2 of 4, not of 2.
        const int rows = QAccessible::queryAccessibleInterface(event->object())->childCount();
        switch (change->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::ModelReset:
            line = u"Reset of %1"_s.arg(rows);
            break;
        case QAccessibleTableModelChangeEvent::RowsInserted:
            line = u"RowsInserted %1-%2 of %3"_s.arg(change->firstRow()).arg(change->lastRow()).arg(rows);
            break;
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            line = u"RowsRemoved %1-%2 of %3"_s.arg(change->firstRow()).arg(change->lastRow()).arg(rows);
            break;
        default:
            line = u"TableModelChanged %1"_s.arg(int(change->modelChangeType()));
            break;
        }
        // A table change speaks of rows and not of one item, so the item lookup at the end does
        // not apply.
        heard << line;
        return;
    }
    switch (event->type()) {
    case QAccessible::Focus:
        line = u"Focus"_s;
        break;
    case QAccessible::Selection:
        line = u"Selection"_s;
        break;
    case QAccessible::NameChanged:
        line = u"NameChanged"_s;
        break;
    case QAccessible::StateChanged: {
        // These flags say which states changed, not their new values. Opening and closing a node
        // both read "expanded collapsed", since the two flip together.
        const QAccessible::State s = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
        QStringList flags;
        if (s.selected)
            flags << u"selected"_s;
        if (s.focused)
            flags << u"focused"_s;
        if (s.expanded)
            flags << u"expanded"_s;
        if (s.collapsed)
            flags << u"collapsed"_s;
        line = u"State(%1)"_s.arg(flags.join(u' '));
        break;
    }
    // Kinds not handled above are still written down by number, so an unexpected event makes the
    // comparison fail instead of passing unseen.
    default:
        line = u"Event %1"_s.arg(int(event->type()));
        break;
    }
    // An event may lead to no item at all; the question mark then makes that visible in the list.
    const QAccessibleInterface *target = event->accessibleInterface();
    heard << u"%1@%2 %3"_s.arg(line).arg(event->child()).arg(target ? target->text(QAccessible::Name) : u"?"_s);
}

// A failed QVERIFY here leaves only this function: the test is marked as failed, but its caller
// carries on.
void focusView(OrgChartView &view)
{
    view.activateWindow();
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QVERIFY(view.hasFocus());
}

using Step = std::function<void(Chart &)>;

} // namespace

// Lets Step serve as a column type in the test data. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Step)

class TestOrgChartAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shownNodesAreTreeItems_data();
    void shownNodesAreTreeItems();
    void nameOfTheTree();
    void actionsWorkAsTheMouseDoes();
    void statesFollowModelAndSelection();
    void itemsOfGoneNodesAreDropped_data();
    void itemsOfGoneNodesAreDropped();
    void itemsGoWithTheView();
    void followerRebuildingMidActionIsSafe_data();
    void followerRebuildingMidActionIsSafe();
    void eventsTellWhatChanged_data();
    void eventsTellWhatChanged();
};

// Qt Test calls this before each test and each data row, so events from one row do not reach the
// next.
void TestOrgChartAccessibility::init()
{
    heard.clear();
    OrgChartAccessible::setEventObserver(listen);
}

// Called even when a test returned early on a failed check, so the observer does not stay
// installed.
void TestOrgChartAccessibility::cleanup()
{
    OrgChartAccessible::setEventObserver(nullptr);
}

void TestOrgChartAccessibility::shownNodesAreTreeItems_data()
{
    QTest::addColumn<QStringList>("expanded");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all collapsed") << QStringList{} << QStringList{u"M1"_s, u"M2"_s};
    QTest::newRow("first root open") << QStringList{u"M1"_s} << QStringList{u"M1"_s, u"T1"_s, u"T2"_s, u"M2"_s};
    QTest::newRow("two levels open") << QStringList{u"M1"_s, u"T1"_s}
                                     << QStringList{u"M1"_s, u"T1"_s, u"G1"_s, u"G2"_s, u"T2"_s, u"M2"_s};
    // T1 is open under a closed M1 and adds no row; only M2 shows its child.
    QTest::newRow("open target under collapsed root")
        << QStringList{u"T1"_s, u"M2"_s} << QStringList{u"M1"_s, u"M2"_s, u"T3"_s};
}

// One item per node a sighted user sees, top to bottom as drawn, each telling its text, its
// row and whether it can be and is expanded.
void TestOrgChartAccessibility::shownNodesAreTreeItems()
{
    QFETCH(QStringList, expanded);
    QFETCH(QStringList, rows);
    Chart c;
    c.addScheme();
    c.expand(expanded);

    QAccessibleInterface *tree = c.tree();
    QVERIFY(tree);
    QCOMPARE(tree->role(), QAccessible::Tree);
    QVERIFY(!tree->state().invalid);
    QCOMPARE(tree->childCount(), rows.size());
    QAccessibleTableInterface *table = tree->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), rows.size());
    QCOMPARE(table->columnCount(), 1);
    // An index just before or after the range must give null, not the nearest item.
    QCOMPARE(tree->child(-1), nullptr);
    QCOMPARE(tree->child(int(rows.size())), nullptr);

    QList<int> tops;
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i);
        QAccessibleInterface *item = tree->child(i);
        QVERIFY2(item, qPrintable(name));
        // Asking twice must give the same object, because a reader keeps an item by its identity.
        // The table view of the chart shares these objects with the tree.
        QCOMPARE(tree->child(i), item);
        QCOMPARE(table->cellAt(i, 0), item);
        QCOMPARE(item->role(), QAccessible::TreeItem);
        QCOMPARE(item->text(QAccessible::Name), Chart::spoken(name));
        QCOMPARE(item->parent(), tree);
        QCOMPARE(tree->indexOfChild(item), i);
        QVERIFY(item->tableCellInterface());
        QCOMPARE(item->tableCellInterface()->rowIndex(), i);
        QCOMPARE(item->tableCellInterface()->table(), tree);

        const QModelIndex index = c.node[name];
        // Having children decides this, not the expanded flag. A leaf is therefore neither
        // expanded nor collapsed and offers no toggle action.
        const bool expandable = c.model.rowCount(index) > 0;
        const bool open = expandable && expanded.contains(name);
        const QAccessible::State s = item->state();
        QVERIFY(s.selectable);
        QVERIFY(!s.selected);
        QVERIFY(!s.invisible);
        // Holds because even the longest list in the rows, six nodes, has to fit the viewport of
        // this chart.
        QVERIFY(!s.offscreen);
        QCOMPARE(bool(s.expandable), expandable);
        QCOMPARE(bool(s.expanded), open);
        QCOMPARE(bool(s.collapsed), expandable && !open);
        QCOMPARE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                 expandable);

        // Where the node is drawn, on the screen.
        const QRect r = item->rect();
        // Only the size is compared, as the item's rectangle is in screen coordinates and the
        // node's in scene coordinates. The position is checked by looking the item up again at its
        // own centre.
        QCOMPARE(r.size(), c.view->nodeRect(index).toRect().size());
        QVERIFY(tree->rect().contains(r.center()));
        QCOMPARE(tree->childAt(r.center().x(), r.center().y()), item);
        tops << r.top();
    }
    // Equal tops are allowed, since a first child is drawn level with its parent.
    QVERIFY(std::is_sorted(tops.begin(), tops.end()));
}

void TestOrgChartAccessibility::nameOfTheTree()
{
    Chart c;
    // This is the name used as long as none is set on the widget; one set later takes its place at
    // once.
    QCOMPARE(c.tree()->text(QAccessible::Name), u"Схема"_s);
    c.view->setAccessibleName(u"Диаграмма схемы"_s);
    QCOMPARE(c.tree()->text(QAccessible::Name), u"Диаграмма схемы"_s);
    // A chart without nodes is still a valid tree, just with no children and nothing to focus.
    QCOMPARE(c.tree()->childCount(), 0);
    QCOMPARE(c.tree()->focusChild(), nullptr);
}

// Pressing an item selects its node, as a click does; toggling it opens or closes the node,
// as its expand button does, and leaves the selection alone.
void TestOrgChartAccessibility::actionsWorkAsTheMouseDoes()
{
    Chart c;
    c.addScheme();
    QAccessibleInterface *tree = c.tree();
    using A = QAccessibleActionInterface;

    // The item pointers are kept for the whole test. That works because the model is never cleared
    // here, so nodes are at most hidden.
    QAccessibleInterface *m2 = c.item(u"M2"_s);
    QVERIFY(m2);
    QVERIFY(m2->actionInterface()->actionNames().contains(A::pressAction()));
    m2->actionInterface()->doAction(A::pressAction());
    QCOMPARE(c.selection.currentIndex(), QModelIndex(c.node[u"M2"_s]));
    QVERIFY(c.selection.isSelected(c.node[u"M2"_s]));
    QVERIFY(m2->state().selected);
    QVERIFY(m2->tableCellInterface()->isSelected());
    QCOMPARE(tree->tableInterface()->selectedRows(), QList<int>{1});
    QCOMPARE(tree->tableInterface()->selectedCells(), QList<QAccessibleInterface *>{m2});
    QVERIFY(!c.item(u"M1"_s)->state().selected);

    QAccessibleInterface *m1 = c.item(u"M1"_s);
    m1->actionInterface()->doAction(A::toggleAction());
    QVERIFY(c.model.data(c.node[u"M1"_s], ChartModel::ExpandedRole).toBool());
    QCOMPARE(tree->childCount(), 4);
    QVERIFY(m1->state().expanded);
    QCOMPARE(c.selection.currentIndex(), QModelIndex(c.node[u"M2"_s]));
    // M2 is still the selected node, but T1 and T2 now come before it, so its row went from 1 to
    // 3.
    QCOMPARE(tree->tableInterface()->selectedRows(), QList<int>{3});

    // A leaf has no button: nothing to toggle.
    QAccessibleInterface *t2 = c.item(u"T2"_s);
    QVERIFY(t2);
    QVERIFY(!t2->actionInterface()->actionNames().contains(A::toggleAction()));
    // The action is not offered for a leaf; asking for it anyway must do nothing.
    t2->actionInterface()->doAction(A::toggleAction());
    QVERIFY(!c.model.isExpanded(c.node[u"T2"_s]));
    QCOMPARE(tree->childCount(), 4);

    // The table's way of choosing a row is the same press.
    QVERIFY(tree->tableInterface()->selectRow(2));
    QCOMPARE(c.selection.currentIndex(), QModelIndex(c.node[u"T2"_s]));
    QVERIFY(!tree->tableInterface()->selectRow(4));

    m1->actionInterface()->doAction(A::toggleAction());
    QVERIFY(!c.model.isExpanded(c.node[u"M1"_s]));
    QCOMPARE(tree->childCount(), 2);
    QVERIFY(m1->state().collapsed);
    // The selected node went out of sight with its parent.
    QVERIFY(tree->tableInterface()->selectedRows().isEmpty());
    // A hidden node is still in the model, so its item lives on. It reports itself invisible and
    // has row -1 until it is shown again.
    QVERIFY(t2->state().invisible);
    QCOMPARE(t2->tableCellInterface()->rowIndex(), -1);
    QCOMPARE(tree->indexOfChild(t2), -1);

    // Asking for focus gives the chart the keyboard as well.
    c.item(u"M2"_s)->actionInterface()->doAction(A::setFocusAction());
    QCOMPARE(c.selection.currentIndex(), QModelIndex(c.node[u"M2"_s]));
    // Activation and focus arrive through the event loop, so both have to be waited for.
    QVERIFY(QTest::qWaitForWindowActive(c.view.get()));
    QTRY_VERIFY(c.view->hasFocus());
}

// Whoever changes the model or the selection, the items say so when asked next.
void TestOrgChartAccessibility::statesFollowModelAndSelection()
{
    Chart c;
    c.addScheme();
    QAccessibleInterface *tree = c.tree();
    QAccessibleInterface *m1 = c.item(u"M1"_s);
    QAccessibleInterface *m2 = c.item(u"M2"_s);

    c.select(u"M1"_s);
    QVERIFY(m1->state().selected);
    QVERIFY(!m1->state().focused); // the chart does not have the keyboard
    QCOMPARE(tree->focusChild(), nullptr);
    c.select(u"M2"_s);
    QVERIFY(!m1->state().selected);
    QVERIFY(m2->state().selected);

    c.model.setExpanded(c.node[u"M1"_s], true);
    QVERIFY(m1->state().expanded);
    QVERIFY(!m1->state().collapsed);
    QCOMPARE(tree->childCount(), 4);
    // The item belongs to the node and not to the row: after M1 opens, the same object is found
    // two rows further down.
    QCOMPARE(tree->child(3), m2);
    QCOMPARE(m2->tableCellInterface()->rowIndex(), 3);

    // No new item is needed for the new text; the name is read from the model when asked, with CR
    // LF spoken as a space.
    c.model.setIdentity(c.node[u"M2"_s], NodeIdentity::make(1, 6, u"Мотив\r\nвторой"_s));
    QCOMPARE(m2->text(QAccessible::Name), u"Мотив второй"_s);

    focusView(*c.view);
    QVERIFY(m2->state().focused);
    QCOMPARE(tree->focusChild(), m2);

    // A node scrolled out of the viewport is still an item, only off screen.
    c.view->resize(200, 60);
    // The viewport is now only about 60 high and M2 lies below M1's children, so bringing M1 into
    // view leaves M2 outside.
    c.view->ensureVisible(c.node[u"M1"_s]);
    QVERIFY(!m1->state().offscreen);
    QVERIFY(m2->state().offscreen);
    QVERIFY(!m2->state().invisible);
}

void TestOrgChartAccessibility::itemsOfGoneNodesAreDropped_data()
{
    QTest::addColumn<Step>("drop");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("model cleared") << Step([](Chart &c) { c.model.clear(); }) << QStringList{};
    QTest::newRow("cleared and rebuilt") << Step([](Chart &c) {
        c.model.clear();
        c.node.clear();
        c.add(u"Новый"_s);
        // This child sits under a closed node, so it is in the model but not among the items
        // expected to be left.
        c.add(u"Под ним"_s, u"Новый"_s);
    }) << QStringList{u"Новый"_s};
    QTest::newRow("other model set") << Step([](Chart &c) {
        // The view owns this model and the model owns its selection, so both live as long as the
        // view and go with it.
        auto *other = new ChartModel(c.view.get());
        auto *otherSelection = new QItemSelectionModel(other, other);
        other->addNode(QModelIndex(), 1, 1, u"Чужой"_s, 130);
        c.view->setModel(other, otherSelection);
    }) << QStringList{u"Чужой"_s};
    // The model is deleted while the view still shows it, and without a selection model. The view
    // must end up with no rows instead of reaching for the old model.
    QTest::newRow("model destroyed") << Step([](Chart &c) {
        auto *other = new ChartModel;
        c.view->setModel(other, nullptr);
        delete other;
    }) << QStringList{};
}

// After the nodes an item stood for are gone, nobody is handed that item again: its id leads
// nowhere and the tree lists only what is there now, right away, before any relayout.
void TestOrgChartAccessibility::itemsOfGoneNodesAreDropped()
{
    QFETCH(Step, drop);
    QFETCH(QStringList, left);
    Chart c;
    c.addScheme();
    c.expand({u"M1"_s, u"T1"_s, u"M2"_s});
    c.select(u"G2"_s);
    QAccessibleInterface *tree = c.tree();
    // Ids are kept instead of pointers, because the items are expected to be deleted. Looking up
    // an old id is harmless, using an old pointer would not be.
    QList<QAccessible::Id> ids;
    for (int i = 0; i < tree->childCount(); ++i)
        ids << QAccessible::uniqueId(tree->child(i));
    // With all three inner nodes open, each of the seven nodes has an item.
    QCOMPARE(ids.size(), 7);

    drop(c);

    for (const QAccessible::Id id : std::as_const(ids))
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    QCOMPARE(tree->childCount(), left.size());
    QCOMPARE(tree->tableInterface()->rowCount(), left.size());
    QCOMPARE(tree->child(int(left.size())), nullptr);
    QVERIFY(tree->tableInterface()->selectedCells().isEmpty());
    for (int i = 0; i < left.size(); ++i) {
        QAccessibleInterface *item = tree->child(i);
        QVERIFY(item && item->isValid());
        QCOMPARE(item->text(QAccessible::Name), left.at(i));
        // A new node must get an item of its own; an old id leading to it would make a reader
        // mistake it for the node that is gone.
        QVERIFY(!ids.contains(QAccessible::uniqueId(item)));
    }
    c.view->layoutNow();
    // Earlier steps were heard as well, so only the last line is looked at. It must be a reset
    // with the final number of rows.
    QCOMPARE(heard.last(), u"Reset of %1"_s.arg(left.size()));
}

void TestOrgChartAccessibility::itemsGoWithTheView()
{
    Chart c;
    c.addScheme();
    QAccessibleInterface *tree = c.tree();
    // Ids are taken before the view is destroyed, as the interface pointers must not be used after
    // that.
    const QAccessible::Id treeId = QAccessible::uniqueId(tree);
    const QAccessible::Id itemId = QAccessible::uniqueId(tree->child(1));
    c.view.reset();
    QCOMPARE(QAccessible::accessibleInterface(treeId), nullptr);
    QCOMPARE(QAccessible::accessibleInterface(itemId), nullptr);
    // The model lives on and changes without a view to follow it.
    c.model.setExpanded(c.node[u"M1"_s], true);
    c.model.clear();
}

void TestOrgChartAccessibility::followerRebuildingMidActionIsSafe_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    QTest::newRow("focus") << QAccessibleActionInterface::setFocusAction();
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
}

// The main window answers a new current node or an expansion by rebuilding the chart, which
// drops the very item whose action is running.
void TestOrgChartAccessibility::followerRebuildingMidActionIsSafe()
{
    QFETCH(QString, action);
    Chart c;
    c.addScheme();
    const auto rebuild = [&c] {
        c.model.clear();
        c.node.clear();
        c.add(u"Заново"_s);
    };
    // A single-shot connection is cut before its slot runs, so the changes made by the rebuild
    // itself do not start it again. Which of the two fires depends on the action.
    connect(&c.selection, &QItemSelectionModel::currentChanged, &c.model, rebuild, Qt::SingleShotConnection);
    connect(&c.model, &ChartModel::expandedChanged, &c.model, rebuild, Qt::SingleShotConnection);

    QAccessibleInterface *m1 = c.item(u"M1"_s);
    // Once the action has run, m1 may point to a deleted item, so only the id is used from here
    // on.
    const QAccessible::Id id = QAccessible::uniqueId(m1);
    m1->actionInterface()->doAction(action);

    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    QCOMPARE(c.tree()->childCount(), 1);
    QCOMPARE(c.tree()->child(0)->text(QAccessible::Name), u"Заново"_s);
}

void TestOrgChartAccessibility::eventsTellWhatChanged_data()
{
    QTest::addColumn<Step>("setup");
    QTest::addColumn<Step>("change");
    QTest::addColumn<QStringList>("expected");

    const Step nothing = [](Chart &) {};
    // The names are captured by value, because the rows run after this function has returned.
    const auto expand = [](QStringList names) { return Step([names](Chart &c) { c.expand(names); }); };
    const auto select = [](QString name) { return Step([name](Chart &c) { c.select(name); }); };

    // M2 is on row 1 while both roots are closed, and no previous node has to be told that it lost
    // the selection.
    QTest::newRow("first current node") << nothing << select(u"M2"_s) << QStringList{u"Selection@1 M2"_s};
    // The node that was current comes first, with the states it lost, and the new one follows.
    QTest::newRow("current node moves") << select(u"M1"_s) << select(u"M2"_s)
                                        << QStringList{u"State(selected focused)@0 M1"_s, u"Selection@1 M2"_s};
    // T3 is under a closed root and has no item, so there is nothing an event could point at.
    QTest::newRow("current node out of sight") << nothing << select(u"T3"_s) << QStringList{};
    // With the keyboard in the chart, a new current node is announced twice: as the selection and
    // then as the focus.
    QTest::newRow("current node, chart focused")
        << Step([](Chart &c) { focusView(*c.view); }) << select(u"M2"_s)
        << QStringList{u"Selection@1 M2"_s, u"Focus@1 M2"_s};
    QTest::newRow("chart takes the focus")
        << select(u"M2"_s) << Step([](Chart &c) { focusView(*c.view); }) << QStringList{u"Focus@1 M2"_s};
    // T1 and T2 come in as rows 1 and 2 and make four in all. The rows are announced before M1's
    // change of state.
    QTest::newRow("root expanded") << nothing << expand({u"M1"_s})
                                   << QStringList{u"RowsInserted 1-2 of 4"_s, u"State(expanded collapsed)@0 M1"_s};
    // Six rows are shown before the change. Closing M1 takes away T1, G1, G2 and T2 in one range,
    // rows 1 to 4, and leaves the two roots.
    QTest::newRow("root collapsed with an open child")
        << expand({u"M1"_s, u"T1"_s})
        << Step([](Chart &c) { c.model.setExpanded(c.node[u"M1"_s], false); })
        << QStringList{u"RowsRemoved 1-4 of 2"_s, u"State(expanded collapsed)@0 M1"_s};
    // T1 is on row 1, so its two children come in as rows 2 and 3, ahead of T2 and M2.
    QTest::newRow("expanded under an open root")
        << expand({u"M1"_s}) << expand({u"T1"_s})
        << QStringList{u"RowsInserted 2-3 of 6"_s, u"State(expanded collapsed)@1 T1"_s};
    QTest::newRow("expanded out of sight") << nothing << expand({u"T1"_s}) << QStringList{};
    // The model accepts the mark on a leaf, but neither the rows nor the item's states change, so
    // nothing is sent.
    QTest::newRow("leaf marked expanded") << expand({u"M1"_s}) << expand({u"T2"_s}) << QStringList{};
    QTest::newRow("through the item's action") << nothing << Step([](Chart &c) {
        c.item(u"M2"_s)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }) << QStringList{u"RowsInserted 2-2 of 3"_s, u"State(expanded collapsed)@1 M2"_s};
    // The line already carries the new name, so the event must be sent after the model has
    // changed.
    QTest::newRow("renamed") << nothing << Step([](Chart &c) {
        c.model.setIdentity(c.node[u"M2"_s], NodeIdentity::make(1, 6, u"Другой"_s));
    }) << QStringList{u"NameChanged@1 Другой"_s};
    // The scheme operations rebuild the whole chart: one reset for the burst, then the node
    // chosen meanwhile, and nothing in between about rows that are about to be gone.
    QTest::newRow("chart rebuilt") << select(u"M1"_s) << Step([](Chart &c) {
        c.model.clear();
        c.node.clear();
        c.add(u"A"_s);
        c.add(u"B"_s, u"A"_s);
        c.add(u"C"_s);
        c.expand({u"A"_s});
        c.select(u"C"_s);
        // Renaming within the burst gives no event of its own, as the reset covers it. A, B and C
        // are then shown, which puts C on row 2.
        c.model.setIdentity(c.node[u"A"_s], NodeIdentity::make(1, 1, u"Первый"_s));
    }) << QStringList{u"Reset of 3"_s, u"Selection@2 C"_s};
}

void TestOrgChartAccessibility::eventsTellWhatChanged()
{
    QFETCH(Step, setup);
    QFETCH(Step, change);
    QFETCH(QStringList, expected);
    Chart c;
    c.addScheme();
    setup(c);
    // Finishes the layout left pending by the setup, so that its events are sent now and dropped
    // by the clear below.
    c.view->layoutNow();
    QVERIFY(c.tree());
    heard.clear();

    change(c);
    // Events that wait for the layout are sent here; comparing earlier would miss them.
    c.view->layoutNow();
    // The whole list is compared, so an extra event or a different order fails as well as a
    // missing one.
    QCOMPARE(heard, expected);
}

QTEST_MAIN(TestOrgChartAccessibility)
#include "tst_orgchartaccessibility.moc"
