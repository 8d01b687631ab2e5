/*
 * Builds the graphics items of the branching map from a graph and the layout computed for it. The
 * two are matched by index: box i belongs to node i and arrow i to edge i, so a layout of another
 * graph must not be passed in. draw() replaces the scene's contents, boxes first and arrows after.
 * A node's index is stored on its box item, and nodeOf() reads it back to turn an item under the
 * pointer into a node.
 */
#include "ui/flow/flowmapscene.h"

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Scene units are Graphviz's points; texts take the size the layout measured them at.
constexpr double NodeTextSize = 10.0;
constexpr double EdgeTextSize = 9.0;
// Key under which a box item keeps its node index; texts and arrows carry no such entry.
constexpr int NodeRole = 0;

QFont mapFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size rather than a point size makes one unit of text equal one scene unit, whatever
    // the resolution of the screen.
    font.setPixelSize(int(std::lround(pixelSize)));
    return font;
}

QColor inkOf(const FlowMapGraph::Node &node)
{
    // Red is tested first, so a node that is both unreachable and outside shows as red, not grey.
    if (node.missing || node.unreachable)
        return Qt::red;
    if (node.outside)
        return Qt::darkGray;
    return Qt::black;
}

}

FlowMapScene::FlowMapScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

void FlowMapScene::draw(const FlowMapGraph &graph, const FlowLayout &layout)
{
    clear();
    // clear() has deleted the old items, so their pointers are dropped here, and drawNode fills
    // the slots one by one.
    m_boxes.assign(graph.nodes().size(), nullptr);
    for (size_t i = 0; i < graph.nodes().size(); ++i)
        drawNode(graph.nodes()[i], layout.boxes()[i], int(i));
    for (size_t i = 0; i < graph.edges().size(); ++i) {
        const FlowMapGraph::Edge &edge = graph.edges()[i];
        drawArrow(edge, layout.arrows()[i], graph.nodes()[size_t(edge.to)].missing);
    }
    // Leaves a margin of 8 units on every side: a layout of 100 by 50 gives a scene from (-8, -8)
    // that is 116 by 66.
    setSceneRect(QRectF(QPointF(0, 0), layout.size()).adjusted(-8, -8, 8, 8));
}

int FlowMapScene::nodeOf(const QGraphicsItem *item)
{
    // A click may land on a line of text, which is a child of its box, so the search climbs the
    // parents until one holds an index. A null item gives -1 at once.
    for (; item; item = item->parentItem()) {
        const QVariant node = item->data(NodeRole);
        if (node.isValid())
            return node.toInt();
    }
    return -1;
}

QGraphicsItem *FlowMapScene::box(int node) const
{
    return node >= 0 && size_t(node) < m_boxes.size() ? m_boxes[size_t(node)] : nullptr;
}

void FlowMapScene::drawNode(const FlowMapGraph::Node &node, const QRectF &box, int index)
{
    const QColor ink = inkOf(node);
    const QFont font = mapFont(NodeTextSize);
    const QFontMetricsF metrics(font);
    const QStringList lines = node.label.split(QLatin1Char('\n'));
    // Graphviz sized the box by its own estimate of the text; a box the font outgrows widens
    // about its centre rather than cut the words.
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line) + 8);
    QRectF rect = box;
    // Half of the shortage goes to each side: words needing 60 in a box 40 wide move both edges
    // out by 10. The height stays as laid out.
    if (widest > rect.width())
        rect.adjust(-(widest - rect.width()) / 2, 0, (widest - rect.width()) / 2, 0);
    QPainterPath outline;
    outline.addRoundedRect(rect, 6, 6);
    // A second outline 3 units inside the first makes the double frame of a group where the test
    // can end.
    if (node.testEnd)
        outline.addRoundedRect(rect.adjusted(3, 3, -3, -3), 4, 4);
    auto *item = addPath(outline, QPen(ink, node.missing ? 1.5 : 1.0), QBrush(Qt::white));
    item->setData(NodeRole, index);
    item->setToolTip(node.label);
    item->setCursor(QCursor(node.groupKey ? Qt::PointingHandCursor : Qt::ArrowCursor));
    m_boxes[size_t(index)] = item;

    // Centres the lines as a block: two lines of height 12 start 12 above the middle of the box.
    const double lineHeight = metrics.height();
    double y = rect.center().y() - lineHeight * double(lines.size()) / 2;
    for (const QString &line : lines) {
        // As a child of the box the text is deleted with it. The box item stays at the origin, so
        // positions given here are scene coordinates too.
        auto *text = new QGraphicsSimpleTextItem(line, item);
        text->setFont(font);
        text->setBrush(ink);
        text->setPos(rect.center().x() - metrics.horizontalAdvance(line) / 2, y);
        y += lineHeight;
    }
}

void FlowMapScene::drawArrow(const FlowMapGraph::Edge &edge, const FlowLayout::Arrow &arrow, bool toMissing)
{
    if (arrow.path.empty())
        return;
    const QColor ink = toMissing ? QColor(Qt::red) : QColor(Qt::black);
    QPainterPath path(arrow.path.front());
    // After the starting point, the points come in threes: two control points and an end. Seven
    // points make two curves, at p = 1 and p = 4; an incomplete last group is skipped.
    for (size_t p = 1; p + 2 < arrow.path.size(); p += 3)
        path.cubicTo(arrow.path[p], arrow.path[p + 1], arrow.path[p + 2]);
    QPen pen(ink, 1.0);
    if (edge.style == FlowMapGraph::Edge::Style::Continuation)
        pen.setStyle(Qt::DashLine);
    auto *line = addPath(path, pen);
    line->setToolTip(edge.tooltip);
    // Below the boxes, which stay at the default 0, so a line never crosses a node's text.
    line->setZValue(-1);

    if (arrow.hasHead) {
        // A head from where the path ends to the tip Graphviz left room for.
        const QPointF tip = arrow.head;
        const QPointF base = arrow.path.back();
        const QPointF along = tip - base;
        const double length = std::hypot(along.x(), along.y());
        // A tip lying on the end of the path has no direction, and the division below would be by
        // zero.
        if (length > 0) {
            // A vector square to the arrow, 3.5 long, so the head is 7 wide at its base. For base
            // (0, 0) and tip (0, 10) it is (-3.5, 0).
            const QPointF across(-along.y() / length * 3.5, along.x() / length * 3.5);
            auto *head = addPolygon(QPolygonF({tip, base + across, base - across}), QPen(ink, 1.0), QBrush(ink));
            head->setToolTip(edge.tooltip);
        }
    }
    if (!edge.label.isEmpty()) {
        auto *label = addSimpleText(edge.label, mapFont(EdgeTextSize));
        label->setBrush(ink);
        const QRectF bounds = label->boundingRect();
        // The layout gives the centre of the label while setPos takes the top left corner, hence
        // the half size.
        label->setPos(arrow.labelCentre - QPointF(bounds.width() / 2, bounds.height() / 2));
        label->setToolTip(edge.tooltip);
    }
}
