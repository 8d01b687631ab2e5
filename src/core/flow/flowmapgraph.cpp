#include "core/flow/flowmapgraph.h"

#include "core/flow/flowmodel.h"
#include "core/flow/flowreach.h"

#include <algorithm>

namespace {

// A caption longer than this is cut in the box; the tooltip of the view has it whole.
constexpr qsizetype LongestCaption = 40;

// Runs of blanks and line breaks become single spaces first, so the caption stays on one line of
// the box. The ellipsis counts towards the limit: 40 characters are kept as they are, 41 become 39
// plus the ellipsis.
QString shortened(const QString &text)
{
    const QString t = text.simplified();
    return t.size() > LongestCaption ? t.left(LongestCaption - 1) + QChar(0x2026) : t;
}

// Blanks around either name are ignored, and the first match in model order wins.
int findTarget(const FlowModel &model, const QString &name)
{
    const std::vector<FlowTarget> &targets = model.targets();
    for (size_t t = 0; t < targets.size(); ++t) {
        if (targets[t].name.trimmed() == name.trimmed())
            return int(t);
    }
    return -1;
}

// The line breaks put in here are real ones; quoted turns them into DOT escapes later.
QString labelOf(const FlowGroup &g)
{
    QString label = g.id.isEmpty() ? QStringLiteral("(без кода)") : g.id;
    if (g.kind == FlowGroup::Kind::MotivationChoice)
        label += QStringLiteral("\nначало теста");
    else if (!g.caption.trimmed().isEmpty())
        label += QLatin1Char('\n') + shortened(g.caption);
    if (g.testEnd)
        label += QStringLiteral("\n(конец теста)");
    return label;
}

}

bool FlowMapGraph::hasTarget(const FlowModel &model, const QString &targetName)
{
    return findTarget(model, targetName) >= 0;
}

FlowMapGraph::FlowMapGraph(const FlowModel &model, const QString &targetName)
{
    const std::vector<FlowGroup> &groups = model.groups();
    // One entry per group of the model, not per group drawn, because jumps that leave the target
    // are looked up here too.
    m_nodeOfGroup.assign(groups.size(), -1);
    std::vector<int> drawn;
    if (targetName.isEmpty()) {
        for (size_t g = 0; g < groups.size(); ++g)
            drawn.push_back(int(g));
    } else if (const int target = findTarget(model, targetName); target >= 0) {
        drawn = model.targets().at(size_t(target)).groups;
    }
    // Reached with an unknown name and with a target that has no groups; both give an empty map.
    if (drawn.empty())
        return;

    const bool wholeTest = targetName.isEmpty();
    const auto pieceOf = [&](int g) {
        return !wholeTest ? 0 : groups[size_t(g)].kind == FlowGroup::Kind::MotivationChoice ? -1 : groups[size_t(g)].motivation;
    };
    const FlowReach reach(model);
    // All drawn groups get their nodes before any edge is looked at. Otherwise the loop over the
    // edges would take a group whose turn comes later for one outside the target.
    for (const int g : drawn) {
        // The reference is taken after nodeOf has returned, since nodeOf appends to m_nodes and
        // may move its elements.
        Node &node = m_nodes.at(size_t(nodeOf(model, g, groups[size_t(g)].id, pieceOf(g))));
        node.unreachable = groups[size_t(g)].kind == FlowGroup::Kind::Content && !reach.reached(g);
    }
    for (const int g : drawn) {
        const FlowGroup &group = groups[size_t(g)];
        for (const int e : model.outgoing(g)) {
            const FlowEdge &flowEdge = model.edges().at(size_t(e));
            Edge edge;
            edge.from = m_nodeOfGroup[size_t(g)];
            const bool known = flowEdge.to >= 0;
            // Has to be asked before nodeOf, which fills the entry in. A second jump to the same
            // outside group gets false here, but the node keeps the mark set by the first.
            const bool outside = known && m_nodeOfGroup[size_t(flowEdge.to)] < 0;
            edge.to = nodeOf(model, flowEdge.to, flowEdge.toId, m_nodes[size_t(edge.from)].piece);
            if (outside)
                m_nodes[size_t(edge.to)].outside = true;
            switch (flowEdge.kind) {
            case FlowEdge::Kind::Jump: edge.style = Edge::Style::Jump; break;
            case FlowEdge::Kind::GoalChoice: edge.style = Edge::Style::GoalChoice; break;
            case FlowEdge::Kind::Continuation: edge.style = Edge::Style::Continuation; break;
            }
            if (flowEdge.kind == FlowEdge::Kind::Continuation) {
                edge.tooltip = QStringLiteral("Дальше по порядку: ответ без перехода или вопрос без ответов");
            } else {
                // The edge already gathers the options that share a destination: three options
                // jumping to 2000 give one arrow labelled 3 with their texts in the tooltip. Goal
                // choice arrows get the tooltip without the number.
                QStringList texts;
                for (const FlowOptionPlace &place : flowEdge.options)
                    texts << group.option(place).text().simplified();
                if (flowEdge.kind == FlowEdge::Kind::Jump)
                    edge.label = QString::number(flowEdge.options.size());
                edge.tooltip = texts.join(QLatin1Char('\n'));
            }
            m_edges.push_back(std::move(edge));
        }
    }
}

// The node of a group, or of an id no group has, made when first asked for. Of two groups with
// one code the second gets a name of its own: DOT would merge them into one box.
int FlowMapGraph::nodeOf(const FlowModel &model, int group, const QString &id, int piece)
{
    // A missing group is known only by its code, so jumps from several groups to the same unknown
    // code share one box. Its piece is that of the first caller.
    if (group < 0) {
        for (const auto &[missingId, node] : m_missing) {
            if (missingId == id)
                return node;
        }
        Node node;
        node.id = id;
        node.missing = true;
        node.label = QStringLiteral("нет группы ") + id;
        node.piece = piece;
        m_missing.emplace_back(id, int(m_nodes.size()));
        m_nodes.push_back(std::move(node));
        return int(m_nodes.size()) - 1;
    }
    if (const int existing = m_nodeOfGroup[size_t(group)]; existing >= 0)
        return existing;
    const FlowGroup &g = model.groups().at(size_t(group));
    Node node;
    node.id = g.id;
    // indexOf gives the first group with this code, so another index marks a later duplicate. A
    // second group 2000 with key 57 is named 2000#57, while its label still shows 2000.
    if (model.indexOf(g.id) != group)
        node.id += QStringLiteral("#%1").arg(g.groupKey);
    node.group = group;
    node.groupKey = g.groupKey;
    node.targetKey = g.target >= 0 ? model.targets().at(size_t(g.target)).targetKey : 0;
    node.label = labelOf(g);
    node.testEnd = g.testEnd;
    node.piece = piece;
    // The size before push_back is the index the new node is about to get.
    m_nodeOfGroup[size_t(group)] = int(m_nodes.size());
    m_nodes.push_back(std::move(node));
    return int(m_nodes.size()) - 1;
}

QByteArray FlowMapGraph::quoted(const QString &text)
{
    QByteArray out = "\"";
    // Going byte by byte works because the UTF-8 bytes of a non-ASCII character are all 0x80 or
    // above, so none can be mistaken for a quote, a backslash or a line break. Carriage returns
    // are dropped.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': break;
        default: out += c; break;
        }
    }
    return out + '"';
}

QByteArray FlowMapGraph::toDot() const
{
    return toDot(std::vector<bool>(m_nodes.size(), true));
}

// The vector needs an entry for each node, since it is indexed without a check. The marked nodes
// decide whether the quick layout is used, so a small piece of a large map still gets the full
// one.
QByteArray FlowMapGraph::toDot(const std::vector<bool> &drawn) const
{
    QByteArray dot = "digraph flow {\n"
                     "  graph [rankdir=TB, nodesep=0.3, ranksep=0.45];\n"
                     "  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=10];\n"
                     "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
    // Jumps of a large test cross everywhere, and dot's network simplex passes and curved
    // routing then take minutes. One pass each and straight arrows lay out 500 groups in well
    // under a second; a small map keeps the full, tidier layout.
    if (size_t(std::count(drawn.begin(), drawn.end(), true)) > LargeMap)
        dot += "  graph [nslimit=1, nslimit1=1, splines=line];\n";
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (!drawn[i])
            continue;
        const Node &n = m_nodes[i];
        dot += "  " + quoted(n.id) + " [label=" + quoted(n.label);
        if (n.testEnd)
            dot += ", peripheries=2";
        if (n.missing || n.unreachable)
            dot += ", color=red, fontcolor=red";
        else if (n.outside)
            dot += ", color=gray40, fontcolor=gray40";
        dot += "];\n";
    }
    for (size_t i = 0; i < m_edges.size(); ++i) {
        const Edge &e = m_edges[i];
        // Both ends must have been written above: Graphviz makes a plain box of its own for a name
        // it meets only in an edge.
        if (!drawn[size_t(e.from)] || !drawn[size_t(e.to)])
            continue;
        dot += "  " + quoted(m_nodes[size_t(e.from)].id) + " -> " + quoted(m_nodes[size_t(e.to)].id) + " [id=\"e"
               + QByteArray::number(qulonglong(i)) + '"';
        if (e.style == Edge::Style::Continuation)
            dot += ", style=dashed";
        if (!e.label.isEmpty())
            dot += ", label=" + quoted(e.label);
        if (!e.tooltip.isEmpty())
            dot += ", tooltip=" + quoted(e.tooltip);
        if (m_nodes[size_t(e.to)].missing)
            dot += ", color=red";
        dot += "];\n";
    }
    return dot + "}\n";
}
