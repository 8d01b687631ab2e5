/*
 * Turns the flow of a test into check items, each tied to one group. The constructor works out
 * reachability once, and run() then passes a single list through four rules that append to it. The
 * rules read only the model and that reachability, so their order decides nothing but the order of
 * the items. The rule for sets with no way out picks its candidates by reachability, has
 * closedLoops() cut them into sets, and leaves a lone group that jumps only to itself to the last
 * rule, so that one fault isn't told twice.
 */
#include "core/flow/flowcheck.h"

#include "core/check/testcheck.h"
#include "core/flow/flowmodel.h"

#include <algorithm>

namespace {

// A set of groups named in one message: the first ones, then how many more.
constexpr int NamedInSet = 8;

}

// The model is kept by reference and must outlive this object.
FlowCheck::FlowCheck(const FlowModel &model)
    : m_model(model)
    , m_reach(model)
{
}

QList<CheckItem> FlowCheck::runAll(const QSqlDatabase &db)
{
    QList<CheckItem> items = TestCheck(db).run();
    // The temporary model lives until the end of this full expression, so run() finishes before
    // the reference held by the check goes stale.
    items += FlowCheck(FlowModel::read(db, FlowModel::Reading::Paths)).run();
    return items;
}

QList<CheckItem> FlowCheck::run() const
{
    QList<CheckItem> items;
    unreachable(items);
    noWayOut(items);
    jumpToOtherTarget(items);
    jumpsOnlyToItself(items);
    return items;
}

QString FlowCheck::name(int group) const
{
    const FlowGroup &g = m_model.groups().at(size_t(group));
    return CheckItem::groupName(g.id, g.caption);
}

CheckItem FlowCheck::groupItem(CheckItem::Level level, int group, const QString &message) const
{
    const FlowGroup &g = m_model.groups().at(size_t(group));
    // A negative target index means the group belongs to no target; the item then carries key 0
    // instead of looking one up.
    const int targetKey = g.target >= 0 ? m_model.targets().at(size_t(g.target)).targetKey : 0;
    return {level, message, CheckItem::Kind::Group, g.groupKey, targetKey, 0};
}

// The runner shows only what a respondent can get to: such a group's questions are never asked.
void FlowCheck::unreachable(QList<CheckItem> &items) const
{
    const FlowReach &reach = m_reach;
    const std::vector<FlowGroup> &groups = m_model.groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].kind == FlowGroup::Kind::Content && !reach.reached(int(g)))
            items << groupItem(CheckItem::Level::Error, int(g),
                               CheckItem::capitalized(name(int(g)))
                                   + QStringLiteral(": ни один путь от начала теста (группы 1) сюда не ведёт"));
    }
}

// A respondent who enters such groups can neither finish the test nor leave the target: every
// way out of them leads back in. Told once per closed loop, not for every group leading into it.
void FlowCheck::noWayOut(QList<CheckItem> &items) const
{
    const std::vector<FlowGroup> &groups = m_model.groups();
    // An edge's end may be negative, so that is tested before the index is used. Groups that can't
    // be reached are left out here: a respondent never gets into them, and unreachable() reports
    // those with content.
    auto trapped = [&](int g) { return g >= 0 && m_reach.reached(g) && !m_reach.leadsOut(g); };
    for (std::vector<int> &loop : closedLoops(trapped)) {
        // Only content groups are named to the author; a loop left with none gives no item.
        std::erase_if(loop, [&](int g) { return groups[size_t(g)].kind != FlowGroup::Kind::Content; });
        if (loop.empty() || (loop.size() == 1 && isSelfLoop(loop.front())))
            continue; // a lone group that only jumps to itself has a message of its own
        // The walk yields members in the order they leave its stack. Sorting makes the message
        // list them in model order and ties the item to the earliest one.
        std::sort(loop.begin(), loop.end());
        QStringList names;
        for (size_t i = 0; i < loop.size() && i < size_t(NamedInSet); ++i)
            names << name(loop[i]);
        QString list = names.join(QStringLiteral(", "));
        // With ten groups the first eight are named and the text ends in "и ещё 2".
        if (loop.size() > size_t(NamedInSet))
            list += QStringLiteral(" и ещё %1").arg(loop.size() - size_t(NamedInSet));
        const QString message =
            loop.size() == 1
                ? CheckItem::capitalized(list)
                      + QStringLiteral(": из этой группы нет пути ни к концу теста, ни к концу цели")
                : QStringLiteral("Петля без выхода (") + list
                      + QStringLiteral("): из этих групп нет пути ни к концу теста, ни к концу цели");
        items << groupItem(CheckItem::Level::Error, loop.front(), message);
    }
}

// The strongly connected sets of the groups for which inside(group) holds, along the edges
// between them, that no edge leaves: where every trapped way ends. Tarjan's walk, kept on an
// explicit stack so that a long chain of groups cannot exhaust the call stack.
template <typename Inside>
std::vector<std::vector<int>> FlowCheck::closedLoops(Inside &&inside) const
{
    const std::vector<FlowEdge> &edges = m_model.edges();
    const size_t count = m_model.groups().size();
    // order is the number a group got when first visited, -1 before that; low is the smallest such
    // number found reachable from it within the open set; component is the index of its finished
    // set.
    std::vector<int> order(count, -1), low(count, 0), component(count, -1);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::vector<int>> components;
    int counter = 0;

    struct Frame
    {
        int group;
        size_t next;
    };
    for (size_t root = 0; root < count; ++root) {
        if (order[root] >= 0 || !inside(int(root)))
            continue;
        std::vector<Frame> frames{{int(root), 0}};
        order[root] = low[root] = counter++;
        stack.push_back(int(root));
        onStack[root] = true;
        while (!frames.empty()) {
            Frame &f = frames.back();
            const std::vector<int> &out = m_model.outgoing(f.group);
            if (f.next < out.size()) {
                // The position is advanced before any frame is pushed, so the walk resumes at the
                // next edge. Pushing may reallocate frames and leave f dangling, which is why f
                // isn't touched after the push below.
                const int to = edges[size_t(out[f.next++])].to;
                if (!inside(to))
                    continue;
                if (order[size_t(to)] < 0) {
                    order[size_t(to)] = low[size_t(to)] = counter++;
                    stack.push_back(to);
                    onStack[size_t(to)] = true;
                    frames.push_back({to, 0});
                } else if (onStack[size_t(to)]) {
                    // Only groups still on the stack count. One already placed in a finished set
                    // can't lead back here, and taking its number would wrongly merge the sets.
                    low[size_t(f.group)] = std::min(low[size_t(f.group)], order[size_t(to)]);
                }
                continue;
            }
            // Copied out because f refers to the frame that the next line destroys.
            const int group = f.group;
            frames.pop_back();
            if (!frames.empty())
                low[size_t(frames.back().group)] = std::min(low[size_t(frames.back().group)], low[size_t(group)]);
            // Equal numbers mark the first visited group of a set, and everything above it on the
            // stack belongs to it. For 0→1→2→1 the orders are 0, 1, 2; low of 2 becomes 1, so the
            // walk closes {2, 1} at group 1 and then {0} by itself.
            if (low[size_t(group)] != order[size_t(group)])
                continue;
            std::vector<int> members;
            int member = -1;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[size_t(member)] = false;
                component[size_t(member)] = int(components.size());
                members.push_back(member);
            } while (member != group);
            components.push_back(std::move(members));
        }
    }

    std::vector<std::vector<int>> closed;
    for (size_t c = 0; c < components.size(); ++c) {
        // Edges to groups outside the predicate don't count as leaving. In the example above {0}
        // has an edge into the other set and is dropped, so only {2, 1} is returned. A single
        // group without edges also counts as closed, which is how a plain dead end gets reported.
        const bool leaves = std::any_of(components[c].begin(), components[c].end(), [&](int g) {
            const std::vector<int> &out = m_model.outgoing(g);
            return std::any_of(out.begin(), out.end(), [&](int e) {
                const int to = edges[size_t(e)].to;
                return inside(to) && component[size_t(to)] != int(c);
            });
        });
        if (!leaves)
            closed.push_back(std::move(components[c]));
    }
    return closed;
}

// Allowed, and sometimes meant: the respondent then goes on in the other target's groups.
void FlowCheck::jumpToOtherTarget(QList<CheckItem> &items) const
{
    const std::vector<FlowGroup> &groups = m_model.groups();
    for (const FlowEdge &e : m_model.edges()) {
        // A jump with a negative end leads to no group, so there is no target to compare.
        if (e.kind != FlowEdge::Kind::Jump || e.to < 0)
            continue;
        const FlowGroup &from = groups[size_t(e.from)];
        const FlowGroup &to = groups[size_t(e.to)];
        if (to.kind != FlowGroup::Kind::Content || to.target == from.target)
            continue;
        items << groupItem(CheckItem::Level::Warning, e.from,
                           CheckItem::capitalized(name(e.from)) + QStringLiteral(" цели ")
                               + CheckItem::quoted(m_model.targets().at(size_t(from.target)).text)
                               + QStringLiteral(": переход в группу ") + to.id
                               + (to.caption.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + CheckItem::quoted(to.caption))
                               + QStringLiteral(" другой цели ")
                               + CheckItem::quoted(m_model.targets().at(size_t(to.target)).text));
    }
}

bool FlowCheck::isSelfLoop(int group) const
{
    const FlowGroup &g = m_model.groups().at(size_t(group));
    const std::vector<FlowOptionPlace> places = g.optionPlaces();
    // all_of is true for an empty list, so a group without option places has to be ruled out
    // first. One option leading elsewhere is enough to make the result false.
    return g.kind == FlowGroup::Kind::Content && !places.empty()
           && std::all_of(places.begin(), places.end(),
                          [&](const FlowOptionPlace &p) { return m_model.indexOf(g.option(p).gotoId) == group; });
}

// Whatever the respondent answers, the same group comes again.
void FlowCheck::jumpsOnlyToItself(QList<CheckItem> &items) const
{
    // Reachability isn't consulted here, so a group that is both unreachable and jumps only to
    // itself gets an item from each rule.
    for (size_t g = 0; g < m_model.groups().size(); ++g) {
        if (isSelfLoop(int(g)))
            items << groupItem(CheckItem::Level::Error, int(g),
                               CheckItem::capitalized(name(int(g)))
                                   + QStringLiteral(": каждый ответ ведёт обратно в эту же группу"));
    }
}
