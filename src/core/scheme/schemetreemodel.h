#pragma once

#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemerow.h"

#include "core/scheme/treeitemmodel.h"

// A scheme tree node: its record, and whether a view shows it expanded.
struct SchemeTreeNode
{
    SchemeNodeData data;
    bool expanded = false;
};

class SchemeNotifier;

// The scheme of the test as a tree: motivations, their targets, the targets' groups and the
// questions and lists directly in each group. The views show it; it follows the rows the
// notifier announces, node by node, and is loaded whole by the scheme store.
class SchemeTreeModel : public TreeItemModel<SchemeTreeNode>
{
    Q_OBJECT
public:
    enum Roles {
        KindRole = Qt::UserRole + 1,
        IdRole,
        OrderRole,
        ExpandedRole,    // bool, kept by the view that expands and collapses
        ImageIndexRole,  // int: 0 collapsed motivation, 1 expanded motivation, 4 target, -1 none
    };

    explicit SchemeTreeModel(QObject *parent = nullptr);

    void clear();
    // Appends a child of parent (invalid: a top-level node) with Order 0.
    QModelIndex AddTreeNode(const QModelIndex &parent, int kind, int id, const QString &caption);
    // Removes the node with its children; nothing for an invalid index.
    void RemoveTreeNode(const QModelIndex &index);
    // Appends the row's node under parent, with its caption and order.
    QModelIndex addRow(const QModelIndex &parent, const SchemeRow &row);

    // From now on an inserted row gets its node under its parent's (appended last), a changed
    // row's nodes take its caption and order (a question whose order changed moves to its place
    // among its siblings), a removed row's nodes go with their children.
    // A reset is the owner's to answer with a new load.
    void follow(const SchemeNotifier &notifier);

    SchemeNodeData nodeData(const QModelIndex &index) const;
    void setOrder(const QModelIndex &index, int order);
    void setExpanded(const QModelIndex &index, bool expanded);

    // The tree's sort rule: question nodes by Order, ascending; every other pair is equal, so
    // the sort is stable and leaves other nodes where they are.
    void sortQuestions();

    // The first node of this kind and key in depth-first order.
    QModelIndex findFirst(int kind, int id) const;
    // Every node whose kind and key, as decimal texts, equal these without regard to case.
    QModelIndexList findNodes(const QString &kind, const QString &key) const;

    // 0 for top-level nodes.
    static int level(const QModelIndex &index);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rowInserted(const SchemeRow &row);
    void rowChanged(const SchemeRow &row);
    void rowRemoved(int kind, int key);
    // Orders the children of each of these nodes by the sort rule.
    void sortBelow(const QList<Node *> &parents);
};
