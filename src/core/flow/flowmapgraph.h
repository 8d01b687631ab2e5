#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class FlowModel;

// What the branching map draws: one box per group, one arrow per edge of the flow, and a red
// box for each group that jumps name but that does not exist. The whole test, or one target
// with the groups its jumps lead to outside it. Written as DOT for Graphviz and for scripts.
class FlowMapGraph
{
public:
    // Above this many boxes the layout trades tidiness for time.
    static constexpr size_t LargeMap = 150;

    struct Node
    {
        // The group's id in the document: the node's name in DOT.
        QString id;
        // Index into FlowModel::groups(); -1 for a group that does not exist.
        int group = -1;
        // groups.iGroupID of a content group, else 0: what a double click focuses.
        int groupKey = 0;
        int targetKey = 0;
        // The lines of the box: the code, then the caption; a testend group says so.
        QString label;
        bool testEnd = false;
        bool missing = false;
        // No way from group "1" leads here.
        bool unreachable = false;
        // A group of another target that a jump of the target drawn leads to.
        bool outside = false;
        // The piece of the map the group belongs to when a large map is laid out piece by piece:
        // its motivation (the goal choice group and its targets' groups), -1 for group "1". A
        // missing group joins the piece of the first group that jumps to it; every box of the
        // map of one target is in piece 0.
        int piece = 0;
    };

    struct Edge
    {
        enum class Style { Jump, GoalChoice, Continuation };
        // Indexes into nodes().
        int from = 0;
        int to = 0;
        Style style = Style::Jump;
        // The number of options taking the jump; empty for a continuation.
        QString label;
        // The texts of those options, one per line.
        QString tooltip;
    };

    // The map of the whole test (targetName empty) or of the target of that name. A name that
    // names no target gives an empty map; see hasTarget.
    FlowMapGraph(const FlowModel &model, const QString &targetName = QString());

    static bool hasTarget(const FlowModel &model, const QString &targetName);

    const std::vector<Node> &nodes() const { return m_nodes; }
    const std::vector<Edge> &edges() const { return m_edges; }

    // The graph in DOT: each node named by its group's id in double quotes, "2000" -> "2001" for
    // a jump, style=dashed for a continuation, color=red for a missing or unreached group.
    QByteArray toDot() const;
    // The part of the graph whose nodes are marked in `drawn` (indexed like nodes()), with the
    // edges between them; each edge keeps its index in edges() as its id ("e12").
    QByteArray toDot(const std::vector<bool> &drawn) const;

    // Text quoted for DOT: in double quotes, with backslashes and quotes escaped and line breaks
    // written as \n.
    static QByteArray quoted(const QString &text);

private:
    int nodeOf(const FlowModel &model, int group, const QString &id, int piece);

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
    std::vector<int> m_nodeOfGroup;
    std::vector<std::pair<QString, int>> m_missing;
};
