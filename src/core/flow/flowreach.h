#pragma once

#include <cstddef>
#include <vector>

class FlowModel;

// Which groups a respondent can get to from group "1", and from which of them some way leads
// out: to a testend group, past the last group of a target, or along a jump to a group that does
// not exist (a fault of its own, told apart). One pass forward and one backward over the edges.
class FlowReach
{
public:
    explicit FlowReach(const FlowModel &model);

    // Indexed like FlowModel::groups().
    bool reached(int group) const { return m_reached[std::size_t(group)]; }
    bool leadsOut(int group) const { return m_leadsOut[std::size_t(group)]; }
    // Whether a respondent may end here: a testend group, or the last group of its target
    // with a way on in order.
    static bool isEnd(const FlowModel &model, int group);

private:
    std::vector<bool> m_reached;
    std::vector<bool> m_leadsOut;
};
