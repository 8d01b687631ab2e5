/*
 * Drives an org chart view over a tree model with simulated mouse and key events and checks its
 * geometry, selection, signals and rendered pixels. Tests that need a chart build their own Chart,
 * which joins a model, a selection model and a shown view and finds nodes by name. Nodes go in
 * through the model, and the view is then asked for rectangles in scene coordinates or points in
 * viewport coordinates. A rebuild after a model change is deferred, so pixels and item counts are
 * read only after something has brought the layout up to date.
 */
#include <QtTest>

#include "core/scheme/chartmodel.h"
#include "core/scheme/nodeidentity.h"
#include "ui/scheme/orgchartview.h"

#include <QAbstractItemModelTester>
#include <QGraphicsScene>
#include <QItemSelectionModel>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A shown chart over a small scheme:
//   M1 ─ T1 ─ G1
//      │    └ G2
//      └ T2
//   M2 ─ T3
struct Chart
{
    // Declared first and so destroyed last: the tester, the selection model and the view are all
    // given its address.
    ChartModel model;
    // Checks the model's consistency whenever it signals a change, so a badly announced insert or
    // reset fails the running test too.
    QAbstractItemModelTester tester{&model};
    QItemSelectionModel selection{&model};
    OrgChartView view;
    // Persistent indexes keep naming the same node while rows are inserted around it. Looking up
    // an unknown name with the subscript operator adds an invalid entry, which also shifts the
    // numbers add hands out.
    QHash<QString, QPersistentModelIndex> node;

    explicit Chart(QSize size = QSize(640, 420))
    {
        view.setObjectName(QStringLiteral("dxChart"));
        view.resize(size);
        view.setModel(&model, &selection);
        view.show();
    }

    // The node's text is its name unless given.
    QModelIndex add(const QString &name, const QString &parent = QString(), int width = 130,
                    const QString &text = QString())
    {
        // An empty or unknown parent name gives an invalid index, which makes the node a root, so
        // a misspelt parent goes unnoticed here. The third argument counts from 1 by the names
        // held so far: in addScheme M1 gets 1, T1 gets 2 and T3 gets 7.
        const QModelIndex index =
            model.addNode(node.value(parent), 1, int(node.size()) + 1, text.isEmpty() ? name : text, width);
        // Names must be unique and not empty when more nodes follow. A repeated name replaces the
        // earlier entry without growing the hash, so the next node gets the same number again; an
        // empty name would be found as the parent of later roots.
        node.insert(name, index);
        return index;
    }

    void addScheme()
    {
        // Parents come before their children because add looks the parent up by name. Roots are
        // 100 wide and the rest 130, so the width check in layoutFollowsExpansion sees two
        // different values.
        add("M1", {}, 100);
        add("T1", "M1");
        add("G1", "T1");
        add("G2", "T1");
        add("T2", "M1");
        add("M2", {}, 100);
        add("T3", "M2");
    }

    // Counts by item type, so other items in the scene do not matter. It reads the scene as it
    // stands and asks for no layout; the caller must have had the pending rebuild done.
    int nodeItems()
    {
        const auto items = view.scene()->items();
        return int(std::count_if(items.begin(), items.end(),
                                 [](QGraphicsItem *i) { return i->type() == OrgChartView::NodeItemType; }));
    }

    // A viewport point right of a collapsed node, in the gap before any next column.
    QPoint emptyPointBeside(const QString &name)
    {
        // Scrolling has to come first, because the viewport point worked out below depends on the
        // scroll position.
        view.ensureVisible(node[name]);
        const QRectF r = view.nodeRect(node[name]);
        return view.mapFromScene(QPointF(r.right() + OrgChartView::ButtonSize + 12, r.center().y()));
    }

    void select(const QString &name)
    {
        // Moves the current node and the selection together, and from outside the view, as an
        // owner of the selection model would.
        selection.setCurrentIndex(node[name], QItemSelectionModel::ClearAndSelect);
    }
};

// Through the widget's own paint path, as on screen.
void paintView(QWidget &view)
{
    // The image is thrown away and may start with undefined contents; what counts is that the view
    // has to paint itself.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
}

// Draws the whole scene at one pixel per scene unit, whatever part the viewport shows. Callers
// read pixels directly at scene coordinates, which is right only while the scene rectangle starts
// at (0, 0).
QImage renderScene(OrgChartView &view)
{
    view.layoutNow();
    const QRectF source = view.scene()->sceneRect();
    QImage image(source.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Starting from transparent lets a test take any pixel
    // with alpha above 0 as drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.scene()->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    return image;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first to get its rows.
// The class holds no state, so a test can be run alone or moved without affecting another.
class TestOrgChart : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsExpansion_data();
    void layoutFollowsExpansion();
    void mouseSelectsNodes_data();
    void mouseSelectsNodes();
    void expandButtonTogglesWithoutSelecting();
    void keyboardMovesSelection_data();
    void keyboardMovesSelection();
    void currentSetFromOutsideIsScrolledTo_data();
    void currentSetFromOutsideIsScrolledTo();
    void modelResetLeavesNoStaleItems();
    void ownerRebuildingMidGestureIsSafe_data();
    void ownerRebuildingMidGestureIsSafe();
    void displayText_data();
    void displayText();
    void nastyCaptionsStayInsideTheNode_data();
    void nastyCaptionsStayInsideTheNode();
    void lineBreakStartsSecondLine();
    void nodeGrowsToShowTheNameUnderItsCaption_data();
    void nodeGrowsToShowTheNameUnderItsCaption();
    void tallNodesTakeTheirRoomInTheLayout();
    void selectedNodeIsHighlighted();
};

void TestOrgChart::layoutFollowsExpansion_data()
{
    QTest::addColumn<QStringList>("expanded");
    QTest::newRow("all collapsed") << QStringList{};
    QTest::newRow("first root open") << QStringList{"M1"};
    QTest::newRow("two levels open") << QStringList{"M1", "T1"};
    QTest::newRow("everything open") << QStringList{"M1", "T1", "M2"};
    // T1 is open but its parent is not, so G1 and G2 must stay hidden, while T3 shows through M2.
    QTest::newRow("open target under collapsed root") << QStringList{"T1", "M2"};
}

// Whatever is expanded: a node is shown exactly when all its ancestors are expanded, children
// stand right of their parent, siblings share a column top to bottom, and no two nodes overlap.
void TestOrgChart::layoutFollowsExpansion()
{
    QFETCH(QStringList, expanded);
    Chart c;
    c.addScheme();
    // A null rectangle means the node is not shown. Before anything is opened this must hold for
    // just the nodes that have a parent.
    for (const QString &name : c.node.keys())
        QCOMPARE(c.view.nodeRect(c.node[name]).isNull(), c.node[name].parent().isValid());

    // No layoutNow follows: nodeRect is expected to answer for the new state even though the
    // rebuild is still pending.
    for (const QString &name : expanded)
        c.model.setExpanded(c.node[name], true);

    QList<QRectF> shown;
    for (const QString &name : c.node.keys()) {
        const QModelIndex index = c.node[name];
        // One closed ancestor at any level hides the node. With T1 and M2 open, G1 passes at T1
        // but fails at M1 and ends up false; T3 has only M2 above it and ends up true.
        bool visible = true;
        for (QModelIndex a = index.parent(); a.isValid(); a = a.parent())
            visible = visible && c.model.isExpanded(a);
        const QRectF rect = c.view.nodeRect(index);
        QVERIFY2(rect.isNull() != visible, qPrintable(name));
        if (!visible)
            continue;
        // The captions here are short, so the width comes from the model and the height stays at
        // the least one.
        QCOMPARE(rect.width(), index.data(ChartModel::WidthRole).toReal());
        QCOMPARE(rect.height(), OrgChartView::NodeHeight);
        if (index.parent().isValid())
            QVERIFY2(rect.left() > c.view.nodeRect(index.parent()).right(), qPrintable(name));
        // Siblings have the same ancestors, so the one above is shown as well and its rectangle is
        // not null.
        if (index.row() > 0) {
            const QRectF above = c.view.nodeRect(index.siblingAtRow(index.row() - 1));
            QCOMPARE(rect.left(), above.left());
            QVERIFY2(rect.top() >= above.bottom(), qPrintable(name));
        }
        // Each shown node is compared with those gathered before it, which covers every pair once,
        // in whatever order the hash gives the names.
        for (const QRectF &other : std::as_const(shown))
            QVERIFY2(!rect.intersects(other), qPrintable(name));
        shown << rect;
    }
}

void TestOrgChart::mouseSelectsNodes_data()
{
    // The last two columns are the number of signals expected. A right click on a node both
    // selects it and asks for a menu.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("onNode");
    QTest::addColumn<int>("menus");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("left on node") << "left" << true << 0 << 0;
    QTest::newRow("left on empty space") << "left" << false << 0 << 0;
    QTest::newRow("right on node") << "right" << true << 1 << 0;
    QTest::newRow("right on empty space") << "right" << false << 0 << 0;
    QTest::newRow("double on node") << "double" << true << 0 << 1;
    QTest::newRow("double on empty space") << "double" << false << 0 << 0;
}

// Clicks on a node make it the only selected and the current node; clicks beside nodes leave
// the selection alone and emit nothing.
void TestOrgChart::mouseSelectsNodes()
{
    QFETCH(QString, action);
    QFETCH(bool, onNode);
    QFETCH(int, menus);
    QFETCH(int, doubleClicks);
    Chart c;
    c.addScheme();
    c.model.setExpanded(c.node["M1"], true);
    c.model.setExpanded(c.node["T1"], true);
    // Selecting a node other than the target makes both outcomes visible: a click on G2 must move
    // the selection, a click beside it must leave M2.
    c.select("M2");
    QSignalSpy menuSpy(&c.view, &OrgChartView::contextMenuRequested);
    QSignalSpy doubleSpy(&c.view, &OrgChartView::nodeDoubleClicked);

    const QPoint at = onNode ? c.view.viewPointOf(c.node["G2"]) : c.emptyPointBeside("G2");
    // Qt Test takes a null point as the middle of the widget, so without this check a node that
    // was not found would be clicked at an unrelated place.
    QVERIFY(!at.isNull());
    if (action == "left")
        QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, at);
    else if (action == "right")
        QTest::mouseClick(c.view.viewport(), Qt::RightButton, {}, at);
    else
        QTest::mouseDClick(c.view.viewport(), Qt::LeftButton, {}, at);

    const QModelIndex expected = onNode ? c.node["G2"] : c.node["M2"];
    QCOMPARE(c.selection.currentIndex(), expected);
    QCOMPARE(c.selection.selectedIndexes(), QModelIndexList{expected});
    QCOMPARE(menuSpy.size(), menus);
    // The menu signal carries a screen position, while the click was given in viewport
    // coordinates.
    if (menus)
        QCOMPARE(menuSpy.first().first().toPoint(), c.view.viewport()->mapToGlobal(at));
    QCOMPARE(doubleSpy.size(), doubleClicks);
    if (doubleClicks)
        QCOMPARE(doubleSpy.first().first().toModelIndex(), expected);
}

void TestOrgChart::expandButtonTogglesWithoutSelecting()
{
    Chart c;
    c.addScheme();
    c.select("M2");
    QVERIFY(c.view.expandButtonRect(c.node["T3"]).isNull()); // hidden
    QVERIFY(!c.view.expandButtonRect(c.node["M1"]).isNull());
    QSignalSpy expandedSpy(&c.model, &ChartModel::expandedChanged);
    QSignalSpy doubleSpy(&c.view, &OrgChartView::nodeDoubleClicked);

    // The button's rectangle is in viewport coordinates. It is asked for again before each click,
    // since toggling M1 causes a new layout.
    QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, c.view.expandButtonRect(c.node["M1"]).center());
    QVERIFY(c.model.data(c.node["M1"], ChartModel::ExpandedRole).toBool());
    QVERIFY(!c.view.nodeRect(c.node["T1"]).isNull());
    QVERIFY(c.view.expandButtonRect(c.node["T2"]).isNull()); // a leaf has none

    QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, c.view.expandButtonRect(c.node["M1"]).center());
    QVERIFY(!c.model.data(c.node["M1"], ChartModel::ExpandedRole).toBool());
    QVERIFY(c.view.nodeRect(c.node["T1"]).isNull());
    QCOMPARE(expandedSpy.size(), 2);

    // Two quick clicks on the button must not count as opening the node. Whether M1 ends open or
    // closed is not checked, only the signal and the selection.
    QTest::mouseDClick(c.view.viewport(), Qt::LeftButton, {}, c.view.expandButtonRect(c.node["M1"]).center());
    QCOMPARE(doubleSpy.size(), 0);
    QCOMPARE(c.selection.currentIndex(), c.node["M2"]);
    QCOMPARE(c.selection.selectedIndexes(), QModelIndexList{c.node["M2"]});
}

void TestOrgChart::keyboardMovesSelection_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // A single key press has to do both steps: open M1 and move on to its first child.
    QTest::newRow("right opens a collapsed node") << "M1" << int(Qt::Key_Right) << "T1";
    QTest::newRow("right on a leaf stays") << "T2" << int(Qt::Key_Right) << "T2";
    QTest::newRow("left goes to the parent") << "T2" << int(Qt::Key_Left) << "M1";
    QTest::newRow("left on a root stays") << "M2" << int(Qt::Key_Left) << "M2";
    QTest::newRow("down to the next sibling") << "T1" << int(Qt::Key_Down) << "T2";
    QTest::newRow("down on the last sibling stays") << "T2" << int(Qt::Key_Down) << "T2";
    QTest::newRow("up to the previous root") << "M2" << int(Qt::Key_Up) << "M1";
    QTest::newRow("up on the first sibling stays") << "M1" << int(Qt::Key_Up) << "M1";
}

void TestOrgChart::keyboardMovesSelection()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    Chart c;
    c.addScheme();
    // Opens just one level, enough for the roots and their children used in the rows. The starting
    // node itself stays closed, so Right on M1 really has to expand it.
    if (c.node[from].parent().isValid())
        c.model.setExpanded(c.node[from].parent(), true);
    c.select(from);

    QTest::keyClick(&c.view, Qt::Key(key));
    QCOMPARE(c.selection.currentIndex(), c.node[to]);
    QVERIFY(!c.view.nodeRect(c.node[to]).isNull());

    // Created after the first key, so it counts only what Return causes. Return reports the
    // current node through the same signal as a double-click.
    QSignalSpy doubleSpy(&c.view, &OrgChartView::nodeDoubleClicked);
    QTest::keyClick(&c.view, Qt::Key_Return);
    QCOMPARE(doubleSpy.size(), 1);
    QCOMPARE(doubleSpy.first().first().toModelIndex(), c.node[to]);
}

void TestOrgChart::currentSetFromOutsideIsScrolledTo_data()
{
    QTest::addColumn<bool>("laidOutFirst");
    QTest::newRow("settled chart") << true;
    QTest::newRow("chart still being rebuilt") << false;
}

void TestOrgChart::currentSetFromOutsideIsScrolledTo()
{
    QFETCH(bool, laidOutFirst);
    // Sixty roots cannot fit in a height of 160, so R59 begins well below the visible part.
    Chart c(QSize(220, 160));
    for (int i = 0; i < 60; ++i)
        c.add(QStringLiteral("R%1").arg(i));
    // Without this call no event loop has run since the nodes were added, so the view is told to
    // show a node it may not have placed yet.
    if (laidOutFirst)
        c.view.layoutNow();

    c.select("R59");
    // The rectangle is mapped from the scene to the viewport after scrolling, and the node must be
    // visible as a whole, not just touched.
    const QRect onScreen = c.view.mapFromScene(c.view.nodeRect(c.node["R59"])).boundingRect();
    QVERIFY(c.view.viewport()->rect().contains(onScreen));
}

// The scheme operations clear and refill the model after every change; the chart must follow
// without holding on to any node of the old one.
void TestOrgChart::modelResetLeavesNoStaleItems()
{
    Chart c;
    c.addScheme();
    c.model.setExpanded(c.node["M1"], true);
    c.select("T1");
    const QPoint oldT1 = c.view.viewPointOf(c.node["T1"]);
    // M1, T1, T2 and M2. The count relies on the calls above having laid the chart out.
    QCOMPARE(c.nodeItems(), 4);

    c.model.clear();
    // The old entries name nodes that are gone, and an empty hash makes the numbering start from 1
    // again.
    c.node.clear();
    paintView(c.view); // before the deferred rebuild ran
    QCOMPARE(c.nodeItems(), 0);
    QVERIFY(!c.selection.currentIndex().isValid());

    QSignalSpy menuSpy(&c.view, &OrgChartView::contextMenuRequested);
    // Both buttons are tried where T1 used to be; a leftover item there would take the selection
    // or ask for a menu.
    QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, oldT1);
    QTest::mouseClick(c.view.viewport(), Qt::RightButton, {}, oldT1);
    QVERIFY(!c.selection.currentIndex().isValid());
    QCOMPARE(menuSpy.size(), 0);

    // With the hidden child added below, the model holds 301 nodes and the scene must hold 300
    // items, one for each shown node.
    for (int i = 0; i < 300; ++i)
        c.add(QStringLiteral("N%1").arg(i));
    c.add("Child", "N0");
    paintView(c.view);
    QCOMPARE(c.nodeItems(), 300);
    QVERIFY(c.view.nodeRect(c.node["Child"]).isNull());

    QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, c.view.viewPointOf(c.node["N7"]));
    QCOMPARE(c.selection.currentIndex(), c.node["N7"]);
    // The same emptying once more, this time followed by a forced layout instead of a paint.
    c.model.clear();
    c.view.layoutNow();
    QCOMPARE(c.nodeItems(), 0);
}

void TestOrgChart::ownerRebuildingMidGestureIsSafe_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("double-click") << "double";
    QTest::newRow("right arrow expanding") << "right";
    QTest::newRow("expand button") << "button";
}

// The window rebuilds the chart from the database in reaction to what the chart reports; the
// gesture that caused it must not go on with nodes that are gone.
void TestOrgChart::ownerRebuildingMidGestureIsSafe()
{
    QFETCH(QString, gesture);
    Chart c;
    c.addScheme();
    c.select("M1");
    bool rebuilding = false;
    // Refilling the model can itself change the current node and so call this again from inside
    // clear or add; the flag stops that nesting.
    const auto rebuild = [&c, &rebuilding] {
        if (rebuilding)
            return;
        rebuilding = true;
        c.model.clear();
        c.node.clear();
        c.add("Fresh1");
        c.add("Fresh2");
        rebuilding = false;
    };
    QSignalSpy doubleSpy(&c.view, &OrgChartView::nodeDoubleClicked);

    if (gesture == "double") {
        const QPoint at = c.view.viewPointOf(c.node["M2"]);
        // Connected only after M1 was selected, so the first change it hears comes from the
        // gesture. With the view as context, the connection ends when the view is destroyed,
        // before the model and the selection.
        connect(&c.selection, &QItemSelectionModel::currentChanged, &c.view, rebuild);
        // The press makes M2 current and so triggers the rebuild, and the rest of the double-click
        // arrives at a spot where another node may now be. A node that becomes current there is
        // cleared in the same way.
        QTest::mouseDClick(c.view.viewport(), Qt::LeftButton, {}, at);
    } else if (gesture == "right") {
        // Right opens M1 and would then step to its child, but the rebuild runs between the two
        // and M1 no longer exists.
        connect(&c.model, &ChartModel::expandedChanged, &c.view, rebuild);
        QTest::keyClick(&c.view, Qt::Key_Right);
    } else {
        const QPoint at = c.view.expandButtonRect(c.node["M1"]).center();
        connect(&c.model, &ChartModel::expandedChanged, &c.view, rebuild);
        QTest::mouseClick(c.view.viewport(), Qt::LeftButton, {}, at);
    }

    QCOMPARE(doubleSpy.size(), 0); // the double-clicked node is gone
    QVERIFY(!c.selection.currentIndex().isValid());
    paintView(c.view);
    // Each rebuild starts with clear, so there are two nodes however many times it ran.
    QCOMPARE(c.nodeItems(), 2);
    QVERIFY(!c.view.nodeRect(c.node["Fresh2"]).isNull());
}

void TestOrgChart::displayText_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << NodeIdentity::make(1, 5, "Мотивация") << "Мотивация";
    // The text is shown whole even where it contains what looks like further parts of an identity.
    QTest::newRow("text= inside the text") << NodeIdentity::make(2, 17, "a text=b id=3") << "a text=b id=3";
    QTest::newRow("quotes") << NodeIdentity::make(3, 4, "\"q\" 'x'") << "\"q\" 'x'";
    // Turning CR and LF into a break each would put an empty line between caption and name.
    QTest::newRow("CR LF is one break") << NodeIdentity::make(2, 8, "Caption\r\nName") << "Caption\nName";
    QTest::newRow("lone CR breaks too") << NodeIdentity::make(2, 8, "A\rB") << "A\nB";
    QTest::newRow("no text part") << "nt=1id=5" << "";
}

void TestOrgChart::displayText()
{
    QFETCH(QString, identity);
    QFETCH(QString, shown);
    QCOMPARE(OrgChartView::displayText(identity), shown);
}

void TestOrgChart::nastyCaptionsStayInsideTheNode_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("fits"); // in the three lines of a node of the least height
    // There is no space to wrap at, so the text reaches further lines only if it is broken inside
    // the word.
    QTest::newRow("10000 characters, no spaces") << QString(10000, QLatin1Char('W')) << false;
    QTest::newRow("10000 characters of words") << QStringLiteral("word ").repeated(2000) << false;
    QTest::newRow("identity tags") << "text=nt=1id=2text= id=\"" << true;
    QTest::newRow("quotes") << "\"«кавычки»\" 'x' \"" << true;
    QTest::newRow("many line breaks") << QStringLiteral("line\r\n").repeated(50) << false;
    QTest::newRow("empty") << QString() << true;
}

void TestOrgChart::nastyCaptionsStayInsideTheNode()
{
    QFETCH(QString, caption);
    QFETCH(bool, fits);
    Chart c;
    const QModelIndex index = c.add(caption);
    const QRectF rect = c.view.nodeRect(index);
    QCOMPARE(rect.width(), 130.0);
    if (fits) {
        QCOMPARE(rect.height(), OrgChartView::NodeHeight);
    } else {
        // Grown with the text, but no further than the most lines a node shows.
        const int lineSpacing = QFontMetrics(c.view.font()).lineSpacing();
        QVERIFY2(rect.height() > OrgChartView::NodeHeight, qPrintable(QString::number(rect.height())));
        // The one extra line leaves room for the border and padding, yet still catches a node that
        // is a full line too tall.
        QVERIFY2(rect.height() < (OrgChartView::MaxNodeLines + 1) * lineSpacing,
                 qPrintable(QString::number(rect.height())));
    }

    const QImage image = renderScene(c.view);
    // Rounded outwards, so a border pixel that the node covers only in part still counts as
    // inside.
    const QRect inside = rect.toAlignedRect();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The chart has a single node without children, hence no connector or button: whatever
            // is drawn out here has spilled from the node.
            if (!inside.contains(x, y))
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
    // Nothing is compared after this; the same caption also has to get through the widget's own
    // painting.
    paintView(c.view);
}

// Two texts that both fit one line of the node: only the one with CR LF reaches a second line.
void TestOrgChart::lineBreakStartsSecondLine()
{
    // Gives the lowest row with ink, counted from just inside the node, or -1 if nothing was
    // drawn. Rows are scanned downwards, so the last assignment is the lowest.
    const auto lowestInkRow = [](const QString &caption) {
        Chart c;
        const QModelIndex index = c.add(caption);
        const QImage image = renderScene(c.view);
        // Two pixels are cut off on each side so that the node's border is not taken for text.
        const QRect inner = c.view.nodeRect(index).toAlignedRect().adjusted(2, 2, -2, -2);
        const QColor base = c.view.scene()->palette().color(QPalette::Base);
        int lowest = -1;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                // The threshold on the grey difference leaves out faint edge pixels of the
                // letters.
                if (qAbs(qGray(image.pixel(x, y)) - qGray(base.rgb())) > 60)
                    lowest = y - inner.top();
            }
        }
        return lowest;
    };
    const int lineHeight = QFontMetrics(OrgChartView().font()).height();
    const int oneLine = lowestInkRow("Line1 Line2");
    const int twoLines = lowestInkRow("Line1\r\nLine2");
    // Without ink the result is -1, which would also pass the next check, so it is ruled out
    // first.
    QVERIFY(oneLine >= 0);
    QVERIFY2(oneLine < lineHeight, qPrintable(QString::number(oneLine)));
    QVERIFY2(twoLines >= lineHeight, qPrintable(QString::number(twoLines)));
}

void TestOrgChart::nodeGrowsToShowTheNameUnderItsCaption_data()
{
    QTest::addColumn<int>("captionLines");
    QTest::addColumn<int>("shownLines");
    // The name adds one line to the caption, so 2 gives 3, 3 gives 4 and 5 gives 6. Twelve caption
    // lines are cut so that the total stays at the most lines.
    QTest::newRow("two caption lines: the least height") << 2 << 3;
    QTest::newRow("three caption lines") << 3 << 4;
    QTest::newRow("five caption lines") << 5 << 6;
    QTest::newRow("caption beyond the most lines") << 12 << int(OrgChartView::MaxNodeLines);
}

// A node's text is its caption, CR LF and its name. However long the caption, the name stays on
// the node's last line, whole, descenders included; a node whose text fits keeps the least height.
void TestOrgChart::nodeGrowsToShowTheNameUnderItsCaption()
{
    QFETCH(int, captionLines);
    QFETCH(int, shownLines);
    Chart c;
    const QFontMetrics metrics(c.view.font());
    // Each word is wider than half the node and narrower than its text: one word, one line.
    QString word;
    // Letters are added until the word is at least 78 wide. Two such words need more than 156,
    // over the node's 130, so each wraps to its own line.
    while (metrics.horizontalAdvance(word) < 78)
        word += QStringLiteral("Ш");
    // If one letter of the font is so wide that the last step jumps past this limit, the line
    // counts in the rows no longer hold, and the test stops here.
    QVERIFY(metrics.horizontalAdvance(word) < 110);
    QStringList words;
    for (int i = 0; i < captionLines; ++i)
        words << word;
    const QModelIndex tall = c.add(words.join(QLatin1Char(' ')) + QStringLiteral("\r\ngyp"));
    const QModelIndex shortNode = c.add(QStringLiteral("Цель\r\ngyp"));

    const QRectF rect = c.view.nodeRect(tall);
    const int lineSpacing = metrics.lineSpacing();
    // Lines start inside the one-pixel border; the last one ends inside it too.
    const qreal nameTop = rect.top() + 1 + (shownLines - 1) * lineSpacing;
    // For two caption lines the name is the third line and starts two line spacings below the
    // inner top edge. It must end above the lower border.
    QVERIFY2(nameTop + lineSpacing <= rect.bottom() - 1,
             qPrintable(QStringLiteral("name line ends at %1, node at %2")
                            .arg(nameTop + lineSpacing)
                            .arg(rect.bottom())));
    QVERIFY2(rect.height() < (OrgChartView::MaxNodeLines + 1) * lineSpacing,
             qPrintable(QString::number(rect.height())));
    if (shownLines <= 3)
        QCOMPARE(rect.height(), OrgChartView::NodeHeight);
    QCOMPARE(c.view.nodeRect(shortNode).height(), OrgChartView::NodeHeight);

    // The name is drawn on that line, down to the descenders of "gyp".
    const QImage image = renderScene(c.view);
    const QColor base = c.view.scene()->palette().color(QPalette::Base);
    // Looks only at pixel rows that lie wholly between the two heights, the bottom one excluded,
    // and skips two pixels at each side for the border.
    const auto inkIn = [&](qreal top, qreal bottom) {
        for (int y = int(std::ceil(top)); y < int(std::floor(bottom)); ++y) {
            for (int x = int(rect.left()) + 2; x < int(rect.right()) - 2; ++x) {
                if (qAbs(qGray(image.pixel(x, y)) - qGray(base.rgb())) > 60)
                    return true;
            }
        }
        return false;
    };
    // The line is checked in two bands, above and below the baseline. The second starts one row
    // lower, so that the soft lower edge of a letter is not taken for a descender.
    QVERIFY(inkIn(nameTop, nameTop + metrics.ascent()));
    QVERIFY2(inkIn(nameTop + metrics.ascent() + 1, nameTop + lineSpacing), "the descenders of the name");
}

// Taller nodes push what follows them down: the next sibling, and the next root after a tall
// parent whose children take less room than itself; buttons and connectors meet nodes at their
// middle.
void TestOrgChart::tallNodesTakeTheirRoomInTheLayout()
{
    Chart c(QSize(640, 600));
    const QString longMotivation =
        QStringLiteral("Очень длинная подпись мотивации, которая занимает много строк\r\nИмя");
    const QString longTarget = QStringLiteral("Длинная подпись цели, у которой тоже есть имя\r\nЦель");
    c.add("A", {}, 100, longMotivation);
    c.add("Child", "A");
    c.add("Tall", "Child", 130, longTarget);
    c.add("Sibling", "Child");
    c.add("B", {}, 100, longMotivation);
    c.add("Only", "B");
    c.add("C", {}, 100);
    for (const char *name : {"A", "Child", "B"})
        c.model.setExpanded(c.node[name], true);

    QHash<QString, QRectF> r;
    for (const QString &name : c.node.keys())
        r.insert(name, c.view.nodeRect(c.node[name]));
    // The positions below prove something only if these three really are taller, which depends on
    // the font.
    for (const char *name : {"A", "Tall", "B"})
        QVERIFY2(r[name].height() > OrgChartView::NodeHeight, name);
    for (const char *name : {"Child", "Sibling", "Only", "C"})
        QCOMPARE(r[name].height(), OrgChartView::NodeHeight);

    // Children start on their parent's row, each next one below the previous with the gap.
    QCOMPARE(r["Child"].top(), r["A"].top());
    QCOMPARE(r["Tall"].top(), r["Child"].top());
    QCOMPARE(r["Sibling"].top(), r["Tall"].bottom() + OrgChartView::RowGap);
    // The children in A's branch reach lower than A itself, so the next root is placed after
    // Sibling and not after A.
    QCOMPARE(r["B"].top(), r["Sibling"].bottom() + OrgChartView::RowGap);
    QCOMPARE(r["Only"].top(), r["B"].top());
    // B is taller than all it holds.
    QCOMPARE(r["C"].top(), r["B"].bottom() + OrgChartView::RowGap);
    // A node outside the scene rectangle would be cut off by renderScene.
    for (const QRectF &rect : std::as_const(r))
        QVERIFY(c.view.scene()->sceneRect().contains(rect));

    for (const char *name : {"A", "Child", "B"}) {
        const QRect button = c.view.expandButtonRect(c.node[name]);
        // The button is given in viewport coordinates and the node in scene coordinates, so the
        // node is mapped first. Rounding to whole pixels accounts for the allowed difference of 1.
        const QRect node = c.view.mapFromScene(c.view.nodeRect(c.node[name])).boundingRect();
        QVERIFY2(qAbs(button.center().y() - node.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(name).arg(button.center().y()).arg(node.center().y())));
    }

    // The connector reaches each child at the child's middle.
    const QImage image = renderScene(c.view);
    const QRgb dark = c.view.scene()->palette().color(QPalette::Dark).rgba();
    for (const char *name : {"Child", "Tall", "Sibling", "Only"}) {
        // Three pixels left of the child lies in the gap between the columns, where only the
        // connector is drawn.
        const int x = int(r[name].left()) - 3;
        const int middle = int(r[name].center().y());
        bool met = false;
        // Rows next to the middle are accepted because of rounding, but the colour must match
        // exactly, so a blended line pixel does not count.
        for (int y = middle - 1; y <= middle + 1; ++y)
            met = met || image.pixel(x, y) == dark;
        QVERIFY2(met, qPrintable(QStringLiteral("no connector at %1,%2 for %3").arg(x).arg(middle).arg(name)));
    }
}

void TestOrgChart::selectedNodeIsHighlighted()
{
    Chart c;
    c.addScheme();
    // Renders anew on each call to see the current selection. The sample lies near the lower left
    // corner, inside the border and away from a one-line caption.
    const auto fillOf = [&c](const QString &name) {
        const QImage image = renderScene(c.view);
        const QRectF r = c.view.nodeRect(c.node[name]);
        return QColor(image.pixel(int(r.left()) + 3, int(r.bottom()) - 3));
    };
    const QPalette pal = c.view.scene()->palette();
    QCOMPARE(fillOf("M1"), pal.color(QPalette::Base));
    c.select("M1");
    QCOMPARE(fillOf("M1"), pal.color(QPalette::Highlight));
    QCOMPARE(fillOf("M2"), pal.color(QPalette::Base));
    c.select("M2");
    QCOMPARE(fillOf("M1"), pal.color(QPalette::Base));
}

// The test class is defined in a .cpp file, so its moc output has to be included after it; without
// that the meta-object would be missing at link time.
QTEST_MAIN(TestOrgChart)
#include "tst_orgchart.moc"
