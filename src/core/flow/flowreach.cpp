/*
 * Computes two flags per group by flooding the edge graph twice: forward from the start group for
 * reached, backward from the groups with a way out for leadsOut. Both floods go through spread and
 * differ only in their seeds and in how neighbours are listed. Everything is worked out in the
 * constructor, so a changed model needs a new FlowReach.
 */
#include "core/flow/flowreach.h"

#include "core/flow/flowmodel.h"

namespace {

// Marks every group reachable from the marked ones along next(group), which lists neighbours.
template <typename Next>
void spread(std::vector<bool> &marked, std::vector<int> stack, Next &&next)
{
    while (!stack.empty()) {
        const int group = stack.back();
        stack.pop_back();
        next(group, [&](int neighbour) {
            // Marking before pushing puts a group on the stack at most once, so cycles end. The
            // caller must mark the seeds itself.
            if (neighbour >= 0 && !marked[size_t(neighbour)]) {
                marked[size_t(neighbour)] = true;
                stack.push_back(neighbour);
            }
        });
    }
}

}

FlowReach::FlowReach(const FlowModel &model)
{
    const std::vector<FlowGroup> &groups = model.groups();
    const std::vector<FlowEdge> &edges = model.edges();
    m_reached.assign(groups.size(), false);
    m_leadsOut.assign(groups.size(), false);
    if (groups.empty())
        return;

    m_reached[size_t(FlowModel::StartGroup)] = true;
    spread(m_reached, {FlowModel::StartGroup}, [&](int group, auto &&visit) {
        for (const int e : model.outgoing(group))
            visit(edges[size_t(e)].to);
    });

    std::vector<std::vector<int>> incoming(groups.size());
    std::vector<int> ends;
    for (const FlowEdge &e : edges) {
        // A negative target is a way out in itself; the flag check keeps a group with two such
        // edges from being seeded twice.
        if (e.to >= 0)
            incoming[size_t(e.to)].push_back(e.from);
        else if (!m_leadsOut[size_t(e.from)]) {
            m_leadsOut[size_t(e.from)] = true;
            ends.push_back(e.from);
        }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!m_leadsOut[g] && isEnd(model, int(g))) {
            m_leadsOut[g] = true;
            ends.push_back(int(g));
        }
    }
    spread(m_leadsOut, std::move(ends), [&](int group, auto &&visit) {
        for (const int from : incoming[size_t(group)])
            visit(from);
    });
}

bool FlowReach::isEnd(const FlowModel &model, int group)
{
    const FlowGroup &g = model.groups().at(size_t(group));
    return g.kind == FlowGroup::Kind::Content && (g.testEnd || (g.continues && model.nextInTarget(group) < 0));
}
