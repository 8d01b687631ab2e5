#include "core/flow/flowlayout.h"

#include "core/flow/flowmapgraph.h"
#include "core/store/databaseerror.h"

#include <gvc.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double PointsPerInch = 72.0;

}

// Graphviz with its plug-ins loaded: made once for all the pieces of a map.
class GraphvizContext
{
public:
    GraphvizContext()
        : m_context(gvContext())
    {
        if (!m_context)
            throw OperationError(QStringLiteral("Graphviz не смог расположить карту переходов"));
    }
    ~GraphvizContext() { gvFreeContext(m_context); }
    GraphvizContext(const GraphvizContext &) = delete;
    GraphvizContext &operator=(const GraphvizContext &) = delete;

    GVC_t *get() const { return m_context; }

private:
    GVC_t *m_context;
};

namespace {

// A graph parsed from DOT and laid out, released in the order Graphviz wants.
class LaidOutGraph
{
public:
    LaidOutGraph(const GraphvizContext &context, const QByteArray &dot)
        : m_context(context.get())
        , m_graph(agmemread(dot.constData()))
    {
        if (!m_graph)
            throw OperationError(QStringLiteral("Graphviz не смог прочитать карту переходов"));
        if (gvLayout(m_context, m_graph, "dot") != 0)
            throw OperationError(QStringLiteral("Graphviz не смог расположить карту переходов"));
        m_laidOut = true;
    }

    ~LaidOutGraph()
    {
        if (m_laidOut)
            gvFreeLayout(m_context, m_graph);
        if (m_graph)
            agclose(m_graph);
    }

    LaidOutGraph(const LaidOutGraph &) = delete;
    LaidOutGraph &operator=(const LaidOutGraph &) = delete;

    Agraph_t *graph() const { return m_graph; }

private:
    GVC_t *m_context;
    Agraph_t *m_graph;
    bool m_laidOut = false;
};

// The room between the pieces of a map laid out piece by piece, in points: about dot's own
// spacing between boxes and between ranks.
constexpr double PieceGap = 36.0;
constexpr double RowGap = 48.0;
// How far short of its tip a straight arrow's line ends: the head fills the rest.
constexpr double HeadLength = 10.0;

// Where the line from a box's centre towards a point leaves the box.
QPointF borderTowards(const QRectF &box, const QPointF &towards)
{
    const QPointF d = towards - box.center();
    if (d.isNull())
        return box.center();
    const double tx = d.x() == 0 ? std::numeric_limits<double>::infinity() : box.width() / 2 / std::abs(d.x());
    const double ty = d.y() == 0 ? std::numeric_limits<double>::infinity() : box.height() / 2 / std::abs(d.y());
    return box.center() + d * std::min({tx, ty, 1.0});
}

}

// Lays out the nodes marked in `drawn` with the edges between them, moves them by `offset`, and
// gives the size of what it laid out.
QSizeF FlowLayout::placePiece(const GraphvizContext &graphviz, const FlowMapGraph &map, const std::vector<bool> &drawn,
                              QPointF offset)
{
    const LaidOutGraph laidOut(graphviz, map.toDot(drawn));
    Agraph_t *g = laidOut.graph();
    const boxf bounds = GD_bb(g);
    // Graphviz counts y upwards from the bottom; the view counts it downwards from the top.
    auto toView = [&](pointf p) { return offset + QPointF(p.x - bounds.LL.x, bounds.UR.y - p.y); };

    const std::vector<FlowMapGraph::Node> &nodes = map.nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!drawn[i])
            continue;
        QByteArray name = nodes[i].id.toUtf8();
        Agnode_t *n = agnode(g, name.data(), 0);
        if (!n)
            continue;
        const QPointF centre = toView(ND_coord(n));
        const double w = ND_width(n) * PointsPerInch;
        const double h = ND_height(n) * PointsPerInch;
        m_boxes[i] = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }

    char idAttribute[] = "id";
    for (Agnode_t *n = agfstnode(g); n; n = agnxtnode(g, n)) {
        for (Agedge_t *e = agfstout(g, n); e; e = agnxtout(g, e)) {
            // Each arrow carries its index in the map as its id: "e12".
            const QByteArray id(agget(e, idAttribute));
            bool ok = false;
            const qsizetype index = id.startsWith('e') ? id.mid(1).toLongLong(&ok) : -1;
            if (!ok || index < 0 || size_t(index) >= m_arrows.size())
                continue;
            Arrow &arrow = m_arrows[size_t(index)];
            if (const splines *spl = ED_spl(e); spl && spl->size > 0) {
                const bezier &b = spl->list[0];
                for (int p = 0; p < b.size; ++p)
                    arrow.path.push_back(toView(b.list[p]));
                if (b.eflag) {
                    arrow.head = toView(b.ep);
                    arrow.hasHead = true;
                }
            }
            if (const textlabel_t *label = ED_label(e))
                arrow.labelCentre = toView(label->pos);
        }
    }
    return QSizeF(bounds.UR.x - bounds.LL.x, bounds.UR.y - bounds.LL.y);
}

// An arrow between two pieces: straight, from the border of one box to the border of the other.
void FlowLayout::drawStraight(const FlowMapGraph &map, size_t edge)
{
    const FlowMapGraph::Edge &e = map.edges().at(edge);
    const QRectF &from = m_boxes.at(size_t(e.from));
    const QRectF &to = m_boxes.at(size_t(e.to));
    const QPointF start = borderTowards(from, to.center());
    const QPointF tip = borderTowards(to, from.center());
    const QPointF along = tip - start;
    const double length = std::hypot(along.x(), along.y());
    const QPointF end = length > HeadLength ? tip - along * (HeadLength / length) : start;
    Arrow &arrow = m_arrows.at(edge);
    arrow.path = {start, start + (end - start) / 3, start + (end - start) * 2 / 3, end};
    arrow.head = tip;
    arrow.hasHead = true;
    if (!e.label.isEmpty())
        arrow.labelCentre = (start + tip) / 2;
}

FlowLayout FlowLayout::compute(const FlowMapGraph &map)
{
    FlowLayout layout;
    const std::vector<FlowMapGraph::Node> &nodes = map.nodes();
    layout.m_boxes.resize(nodes.size());
    layout.m_arrows.resize(map.edges().size());
    if (nodes.empty())
        return layout;
    const GraphvizContext graphviz;

    // dot's ordering of boxes within a rank grows with the square of the rank's width, and the
    // motivations of a test stand side by side. A large map is therefore laid out motivation by
    // motivation, the pieces put in a row under group "1" and joined by straight arrows, so its
    // time grows with the test.
    int lastPiece = -1;
    for (const FlowMapGraph::Node &n : nodes)
        lastPiece = std::max(lastPiece, n.piece);
    const bool onePiece = std::all_of(nodes.begin(), nodes.end(),
                                      [&](const FlowMapGraph::Node &n) { return n.piece == nodes.front().piece; });
    if (nodes.size() <= FlowMapGraph::LargeMap || onePiece) {
        layout.m_size = layout.placePiece(graphviz, map, std::vector<bool>(nodes.size(), true), QPointF());
        return layout;
    }

    const auto piece = [&](int p) {
        std::vector<bool> drawn(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            drawn[i] = nodes[i].piece == p;
        return drawn;
    };
    const QSizeF top = layout.placePiece(graphviz, map, piece(-1), QPointF());
    double x = 0;
    double rowHeight = 0;
    for (int p = 0; p <= lastPiece; ++p) {
        const std::vector<bool> drawn = piece(p);
        if (std::find(drawn.begin(), drawn.end(), true) == drawn.end())
            continue;
        const QSizeF size = layout.placePiece(graphviz, map, drawn, QPointF(x, top.height() + RowGap));
        x += size.width() + PieceGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const double rowWidth = std::max(0.0, x - PieceGap);
    // Group "1" stands above the middle of the row.
    const double shift = std::max(0.0, (rowWidth - top.width()) / 2);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].piece == -1)
            layout.m_boxes[i].translate(shift, 0);
    }
    for (size_t e = 0; e < map.edges().size(); ++e) {
        const FlowMapGraph::Edge &edge = map.edges()[e];
        if (nodes[size_t(edge.from)].piece == -1 && nodes[size_t(edge.to)].piece == -1) {
            for (QPointF &at : layout.m_arrows[e].path)
                at += QPointF(shift, 0);
            layout.m_arrows[e].head += QPointF(shift, 0);
            layout.m_arrows[e].labelCentre += QPointF(shift, 0);
        } else if (nodes[size_t(edge.from)].piece != nodes[size_t(edge.to)].piece) {
            layout.drawStraight(map, e);
        }
    }
    layout.m_size = QSizeF(std::max(rowWidth, top.width()), top.height() + RowGap + rowHeight);
    return layout;
}

QByteArray FlowLayout::svg(const FlowMapGraph &map)
{
    if (map.nodes().empty())
        return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>\n");
    const GraphvizContext graphviz;
    const LaidOutGraph laidOut(graphviz, map.toDot());
    char *data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(graphviz.get(), laidOut.graph(), "svg", &data, &length) != 0 || !data)
        throw OperationError(QStringLiteral("Graphviz не смог записать карту переходов в SVG"));
    const std::unique_ptr<char, void (*)(char *)> release(data, gvFreeRenderData);
    return QByteArray(data, qsizetype(length));
}
