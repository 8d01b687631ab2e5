/*
 * Translates between question keys, group keys and scheme nodes, and passes question edits on to
 * the scheme. Lookups read the tree and the current index directly, while additions, changes and
 * removals leave as announcements through the notifier and do not touch the tree here. A change
 * first reads the question's node, so that the announced row is complete. The tree, selection and
 * notifier are held by reference and must outlive the link.
 */
#include "core/questions/questionschemelink.h"

#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/scheme/schemerow.h"
#include "core/scheme/schemetreemodel.h"

#include <QItemSelectionModel>

QuestionSchemeLink::QuestionSchemeLink(SchemeTreeModel &tree, QItemSelectionModel &selection,
                                       SchemeNotifier &notifier, std::function<void()> rebuildChart)
    : m_tree(tree), m_selection(selection), m_notifier(notifier), m_rebuildChart(std::move(rebuildChart))
{
}

QModelIndex QuestionSchemeLink::focusedNode() const
{
    return m_selection.currentIndex();
}

int QuestionSchemeLink::focusedGroupKey() const
{
    // A level 3 node is swapped for its parent, so the kind check at the end is made on a level 2
    // node in both cases: group 12 and a question under it both give 12.
    QModelIndex node = focusedNode();
    if (!node.isValid())
        return -1;
    const int level = SchemeTreeModel::level(node);
    if (level == 3)
        node = node.parent();
    else if (level != 2)
        return -1;
    const SchemeNodeData data = m_tree.nodeData(node);
    // The level alone does not prove a group; a level 2 node of another kind gives -1, not its own
    // unrelated ID.
    return data.Kind == SchemeNodeData::Group ? data.ID : -1;
}

int QuestionSchemeLink::groupOfNode(const QModelIndex &node) const
{
    // Goes by the node's kind and does not look at its level, unlike focusedGroupKey().
    switch (m_tree.nodeData(node).Kind) {
    case SchemeNodeData::Group: return m_tree.nodeData(node).ID;
    case SchemeNodeData::Question: return m_tree.nodeData(node.parent()).ID;
    }
    return -1;
}

QModelIndex QuestionSchemeLink::questionNode(int key) const
{
    return m_tree.findFirst(SchemeNodeData::Question, key);
}

int QuestionSchemeLink::nodeKey(const QModelIndex &node) const
{
    return m_tree.nodeData(node).ID;
}

bool QuestionSchemeLink::isQuestionNode(const QModelIndex &node) const
{
    return node.isValid() && m_tree.nodeData(node).Kind == SchemeNodeData::Question;
}

int QuestionSchemeLink::questionNodeCount(int groupKey) const
{
    const QModelIndex group = m_tree.findFirst(SchemeNodeData::Group, groupKey);
    if (!group.isValid())
        return 0;
    int count = 0;
    for (int r = 0; r < m_tree.rowCount(group); ++r)
        count += m_tree.nodeData(m_tree.index(r, 0, group)).Kind == SchemeNodeData::Question ? 1 : 0;
    return count;
}

void QuestionSchemeLink::added(int groupKey, int key, const QString &caption, int order)
{
    SchemeRow row;
    row.kind = SchemeNodeData::Question;
    row.key = key;
    row.parentKey = groupKey;
    row.caption = caption;
    row.order = order;
    m_notifier.announceInserted(row);
}

// A null pointer means "keep the node's value", so an empty caption or order 0 still counts as
// new. For a node with caption "Age" and order 2, orderChanged(7, 5) announces "Age" with order 5.
void QuestionSchemeLink::changed(int key, const QString *caption, const int *order)
{
    // The node keeps what does not change: a caption made when the question was added (cut at
    // 15 characters) stays so through a move.
    const QModelIndex node = questionNode(key);
    if (!node.isValid())
        return;
    const SchemeNodeData data = m_tree.nodeData(node);
    SchemeRow row;
    row.kind = SchemeNodeData::Question;
    row.key = key;
    row.parentKey = m_tree.nodeData(node.parent()).ID;
    row.caption = caption ? *caption : data.Caption;
    row.order = order ? *order : data.Order;
    m_notifier.announceChanged(row);
}

void QuestionSchemeLink::captionChanged(int key, const QString &caption)
{
    changed(key, &caption, nullptr);
}

void QuestionSchemeLink::orderChanged(int key, int order)
{
    changed(key, nullptr, &order);
}

void QuestionSchemeLink::removed(int key)
{
    m_notifier.announceRemoved(SchemeNodeData::Question, key);
}

void QuestionSchemeLink::focus(const QModelIndex &node)
{
    m_selection.setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
}

void QuestionSchemeLink::RebuildChart()
{
    // Calling an empty std::function throws, so a link made without a callback does nothing here.
    if (m_rebuildChart)
        m_rebuildChart();
}
