#include "core/flow/flowlayout.h"

#include "core/flow/flowmapgraph.h"
#include "core/store/databaseerror.h"

#include <gvc.h>

#include <memory>

namespace {

constexpr double PointsPerInch = 72.0;

// A graph parsed from the map's DOT and laid out, released in the order Graphviz wants.
class LaidOutGraph
{
public:
    explicit LaidOutGraph(const FlowMapGraph &map)
        : m_context(gvContext())
    {
        const QByteArray dot = map.toDot();
        m_graph = agmemread(dot.constData());
        if (!m_context || !m_graph)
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
        if (m_context)
            gvFreeContext(m_context);
    }

    LaidOutGraph(const LaidOutGraph &) = delete;
    LaidOutGraph &operator=(const LaidOutGraph &) = delete;

    GVC_t *context() const { return m_context; }
    Agraph_t *graph() const { return m_graph; }

private:
    GVC_t *m_context = nullptr;
    Agraph_t *m_graph = nullptr;
    bool m_laidOut = false;
};

}

FlowLayout FlowLayout::compute(const FlowMapGraph &map)
{
    FlowLayout layout;
    layout.m_boxes.resize(map.nodes().size());
    layout.m_arrows.resize(map.edges().size());
    if (map.nodes().empty())
        return layout;

    const LaidOutGraph laidOut(map);
    Agraph_t *g = laidOut.graph();
    const boxf bounds = GD_bb(g);
    // Graphviz counts y upwards from the bottom; the view counts it downwards from the top.
    auto toView = [&](pointf p) { return QPointF(p.x - bounds.LL.x, bounds.UR.y - p.y); };
    layout.m_size = QSizeF(bounds.UR.x - bounds.LL.x, bounds.UR.y - bounds.LL.y);

    const std::vector<FlowMapGraph::Node> &nodes = map.nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        QByteArray name = nodes[i].id.toUtf8();
        Agnode_t *n = agnode(g, name.data(), 0);
        if (!n)
            continue;
        const QPointF centre = toView(ND_coord(n));
        const double w = ND_width(n) * PointsPerInch;
        const double h = ND_height(n) * PointsPerInch;
        layout.m_boxes[i] = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }

    char idAttribute[] = "id";
    for (Agnode_t *n = agfstnode(g); n; n = agnxtnode(g, n)) {
        for (Agedge_t *e = agfstout(g, n); e; e = agnxtout(g, e)) {
            // Each arrow carries its index in the map as its id: "e12".
            const QByteArray id(agget(e, idAttribute));
            bool ok = false;
            const qsizetype index = id.startsWith('e') ? id.mid(1).toLongLong(&ok) : -1;
            if (!ok || index < 0 || size_t(index) >= layout.m_arrows.size())
                continue;
            Arrow &arrow = layout.m_arrows[size_t(index)];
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
    return layout;
}

QByteArray FlowLayout::svg(const FlowMapGraph &map)
{
    if (map.nodes().empty())
        return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>\n");
    const LaidOutGraph laidOut(map);
    char *data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(laidOut.context(), laidOut.graph(), "svg", &data, &length) != 0 || !data)
        throw OperationError(QStringLiteral("Graphviz не смог записать карту переходов в SVG"));
    const std::unique_ptr<char, void (*)(char *)> release(data, gvFreeRenderData);
    return QByteArray(data, qsizetype(length));
}
