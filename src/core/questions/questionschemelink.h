#pragma once

#include <QModelIndex>
#include <QString>

#include <functional>

class QItemSelectionModel;
class SchemeNotifier;
class SchemeTreeModel;

// The question editor's side of the scheme tree: the nodes of a group's questions and lists
// (kind 4 under the group's node). Changes go out through the notifier, which the scheme tree
// follows; only looking up nodes and focusing one are done on the tree itself.
class QuestionSchemeLink
{
public:
    QuestionSchemeLink(SchemeTreeModel &tree, QItemSelectionModel &selection, SchemeNotifier &notifier,
                       std::function<void()> rebuildChart);

    // The focused scheme node; invalid when none.
    QModelIndex focusedNode() const;
    // The group of the focused node: a focused group node, or the group of a focused question
    // node (levels 2 and 3 only); -1 when there is none.
    int focusedGroupKey() const;
    // The group a question tree shows for a scheme node: a group node's own key, the key of a
    // question node's group; -1 for any other node.
    int groupOfNode(const QModelIndex &node) const;
    // The first node of a question or list; invalid when the tree has none.
    QModelIndex questionNode(int key) const;
    int nodeKey(const QModelIndex &node) const;
    bool isQuestionNode(const QModelIndex &node) const;
    // How many questions and lists the group's node holds (0 when the tree has no such group).
    int questionNodeCount(int groupKey) const;

    // A new question or list of the group: its node goes last under the group's node.
    void added(int groupKey, int key, const QString &caption, int order);
    // The node of a question or list takes a new caption, or a new position (and the tree
    // orders the group's nodes again); nothing when the tree has no node for it.
    void captionChanged(int key, const QString &caption);
    void orderChanged(int key, int order);
    void removed(int key);

    void focus(const QModelIndex &node);
    void RebuildChart();

private:
    void changed(int key, const QString *caption, const int *order);

    SchemeTreeModel &m_tree;
    QItemSelectionModel &m_selection;
    SchemeNotifier &m_notifier;
    std::function<void()> m_rebuildChart;
};
