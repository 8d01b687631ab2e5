#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class FlowMapGraph;
class GraphvizContext;

// Graphviz's layout of a branching map: where each box stands and how each arrow runs, in
// points with the origin at the top left, as a view draws them. Laid out by the "dot" engine
// over the map's own DOT, so the picture, the SVG and the CLI's DOT show one graph; a large map
// of the whole test is laid out one motivation at a time (see compute).
class FlowLayout
{
public:
    struct Arrow
    {
        // A cubic Bézier path: the start, then three points per segment.
        std::vector<QPointF> path;
        // Where the head's tip stands; the path ends short of it. Null when Graphviz drew none.
        QPointF head;
        bool hasHead = false;
        // The centre of the label, when the arrow has one.
        QPointF labelCentre;
    };

    // Lays out the graph. Throws OperationError when Graphviz cannot.
    static FlowLayout compute(const FlowMapGraph &graph);
    // The picture as Graphviz writes it in SVG. Throws OperationError.
    static QByteArray svg(const FlowMapGraph &graph);

    QSizeF size() const { return m_size; }
    // Indexed like the graph's nodes and edges.
    const std::vector<QRectF> &boxes() const { return m_boxes; }
    const std::vector<Arrow> &arrows() const { return m_arrows; }

private:
    QSizeF placePiece(const GraphvizContext &graphviz, const FlowMapGraph &map, const std::vector<bool> &drawn,
                      QPointF offset);
    void drawStraight(const FlowMapGraph &map, size_t edge);

    QSizeF m_size;
    std::vector<QRectF> m_boxes;
    std::vector<Arrow> m_arrows;
};
