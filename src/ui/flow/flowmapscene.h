#pragma once

#include "core/flow/flowlayout.h"
#include "core/flow/flowmapgraph.h"

#include <QGraphicsScene>

#include <vector>

class QGraphicsItem;

// The branching map drawn from Graphviz's layout: a box per node with its lines of text, a
// path per arrow with its head and label. Solid arrows are jumps, dashed ones continuations;
// red marks what is missing or unreached. Each box knows its node, so a view can tell which
// group was clicked.
class FlowMapScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit FlowMapScene(QObject *parent = nullptr);

    // Draws graph as laid out; replaces whatever was drawn.
    void draw(const FlowMapGraph &graph, const FlowLayout &layout);

    // The node a box (or anything drawn inside it) stands for; -1 for anything else.
    static int nodeOf(const QGraphicsItem *item);
    // The box of a node, for tests and for centring the view on it.
    QGraphicsItem *box(int node) const;

private:
    void drawNode(const FlowMapGraph::Node &node, const QRectF &box, int index);
    void drawArrow(const FlowMapGraph::Edge &edge, const FlowLayout::Arrow &arrow, bool toMissing);

    std::vector<QGraphicsItem *> m_boxes;
};
