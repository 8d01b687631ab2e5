/*
 * Holds the scheme as a tree of nodes and keeps it current from the notifier's signals. Nodes come
 * from a load through addRow or singly through rowInserted, which works out the position a load
 * would have given them. Kind and ID together form the lookup key by which changes and removals
 * find their nodes, so they are set before a node joins the tree and are not altered afterwards.
 * Sorting goes through sortBelow, which carries the views' persistent indexes over to the new
 * rows.
 */
#include "core/scheme/schemetreemodel.h"

#include "core/scheme/schemenotifier.h"

#include <algorithm>

namespace {

// Kind fills the upper 32 bits and key the lower: kind 3 with key 12 gives 3 * 2^32 + 12 =
// 12884901900. The cast of key to quint32 matters, since a negative int widened directly would set
// the upper bits and overwrite the kind.
quint64 nodeId(int kind, int key)
{
    return (quint64(quint32(kind)) << 32) | quint32(key);
}

}

SchemeTreeModel::SchemeTreeModel(QObject *parent)
    : TreeItemModel<SchemeTreeNode>(parent)
{
    // A change of one row finds its node at once, however large the test.
    indexNodesBy([](const SchemeTreeNode &node) { return nodeId(node.data.Kind, node.data.ID); });
}

void SchemeTreeModel::clear()
{
    clearNodes();
}

QModelIndex SchemeTreeModel::AddTreeNode(const QModelIndex &parent, int kind, int id, const QString &caption)
{
    // Order is not a parameter here; a caller that knows it sets it afterwards with setOrder.
    SchemeTreeNode node;
    node.data.Kind = kind;
    node.data.ID = id;
    node.data.Caption = caption;
    return appendNode(parent, node);
}

void SchemeTreeModel::RemoveTreeNode(const QModelIndex &index)
{
    removeNode(index);
}

QModelIndex SchemeTreeModel::addRow(const QModelIndex &parent, const SchemeRow &row)
{
    SchemeTreeNode node;
    node.data.Kind = row.kind;
    node.data.ID = row.key;
    node.data.Caption = row.caption;
    // Kept even though nodes are appended as they come, because rowInserted compares later rows
    // with it.
    node.data.Order = row.order;
    return appendNode(parent, node);
}

void SchemeTreeModel::follow(const SchemeNotifier &notifier)
{
    // To be called once per notifier: Qt does not merge repeated connections, and a second set
    // would add two nodes for each inserted row.
    connect(&notifier, &SchemeNotifier::rowInserted, this, &SchemeTreeModel::rowInserted);
    connect(&notifier, &SchemeNotifier::rowChanged, this, &SchemeTreeModel::rowChanged);
    connect(&notifier, &SchemeNotifier::rowRemoved, this, &SchemeTreeModel::rowRemoved);
}

void SchemeTreeModel::rowInserted(const SchemeRow &row)
{
    // A row whose parent has no node (a list member, a row under a parent that is gone) has
    // none either.
    const QModelIndex parent = row.kind == SchemeNodeData::Motivation ? QModelIndex()
                                                                      : findFirst(row.kind - 1, row.parentKey);
    // For a motivation an invalid parent means the top level; for other kinds it means the parent
    // was not found.
    if (row.kind != SchemeNodeData::Motivation && !parent.isValid())
        return;
    // Where a load would put it: questions by their order, other rows in the order of their keys.
    // A new row has the largest key and goes last; a row an undo puts back takes its old place.
    const Node *holder = parent.isValid() ? nodeAt(parent) : root();
    // A question without a position (a list, a question added from the scheme tree) goes last,
    // as a new node always has.
    const auto before = [&row](const SchemeNodeData &other) {
        // A question with order 3 and key 20 passes a sibling of order 1, then stops before one of
        // order 3 and key 25, since equal orders are decided by key. With order 0 both branches
        // give false for every sibling.
        if (row.kind == SchemeNodeData::Question)
            return row.order != 0 && other.Order != row.order ? row.order < other.Order
                                                              : row.order != 0 && row.key < other.ID;
        return row.key < other.ID;
    };
    // The default is one past the last child, which stands when no sibling belongs after the new
    // row.
    int at = int(holder->children.size());
    for (const auto &child : holder->children) {
        if (before(child->data.data)) {
            at = child->row;
            break;
        }
    }
    SchemeTreeNode node;
    node.data.Kind = row.kind;
    node.data.ID = row.key;
    node.data.Caption = row.caption;
    node.data.Order = row.order;
    insertNode(parent, at, node);
}

void SchemeTreeModel::rowChanged(const SchemeRow &row)
{
    // The parents are gathered first and sorted after the loop, so the views get one layout change
    // for all of them.
    QList<Node *> reordered;
    for (Node *changed : nodesWithId(nodeId(row.kind, row.key))) {
        changed->data.data.Caption = row.caption;
        // Must compare before the new order is stored below, or the two would be equal and no move
        // would be noticed.
        if (changed->data.data.Order != row.order && row.kind == SchemeNodeData::Question)
            reordered << changed->parent;
        changed->data.data.Order = row.order;
        const QModelIndex index = indexOf(changed);
        Q_EMIT dataChanged(index, index);
    }
    // A question that changed its position takes its place among its siblings at once.
    if (!reordered.isEmpty())
        sortBelow(reordered);
}

void SchemeTreeModel::rowRemoved(int kind, int key)
{
    // Removal renumbers rows: look again after each node taken away.
    for (QModelIndex node = findFirst(kind, key); node.isValid(); node = findFirst(kind, key))
        RemoveTreeNode(node);
}

SchemeNodeData SchemeTreeModel::nodeData(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    // An index without a node gives a default record, so callers can read it without a test of
    // their own.
    return node ? node->data.data : SchemeNodeData();
}

void SchemeTreeModel::setOrder(const QModelIndex &index, int order)
{
    setData(index, order, OrderRole);
}

void SchemeTreeModel::setExpanded(const QModelIndex &index, bool expanded)
{
    setData(index, expanded, ExpandedRole);
}

void SchemeTreeModel::sortQuestions()
{
    // The root is put in by hand beside the nodes the walk visits. The visitor returns false to go
    // on; true would end the walk.
    QList<Node *> parents{root()};
    walk([&](const Node *node) {
        parents << const_cast<Node *>(node);
        return false;
    });
    sortBelow(parents);
}

// Between the two layout signals rows may move freely, but views hold persistent indexes that name
// rows. Each is turned into its node before the sort, as a node keeps its identity when it moves,
// and back into an index afterwards.
void SchemeTreeModel::sortBelow(const QList<Node *> &parents)
{
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<Node *> nodes;
    for (const QModelIndex &i : before)
        nodes << nodeAt(i);

    for (Node *n : parents) {
        // Questions with orders 3, 1, 1 come out as 1, 1, 3, and the two equal ones keep their
        // former sequence.
        std::stable_sort(n->children.begin(), n->children.end(), [](const auto &a, const auto &b) {
            return a->data.data.Kind == SchemeNodeData::Question && b->data.data.Kind == SchemeNodeData::Question
                   && a->data.data.Order < b->data.data.Order;
        });
        // Nodes store their own row number, which is out of date after the sort; it has to be
        // right before new indexes are made from the nodes below.
        n->renumberChildren();
    }

    QModelIndexList after;
    // Same length and sequence as before, which changePersistentIndexList needs to pair old with
    // new.
    for (Node *node : nodes)
        after << indexOf(node);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

QModelIndex SchemeTreeModel::findFirst(int kind, int id) const
{
    const QList<Node *> nodes = nodesWithId(nodeId(kind, id));
    // With none or one match the lookup answers at once; the full walk is paid only when the same
    // kind and key occur more than once.
    if (nodes.size() < 2)
        return nodes.isEmpty() ? QModelIndex() : indexOf(nodes.first());
    // Several nodes: the first in depth-first order.
    const Node *found = nullptr;
    walk([&](const Node *node) {
        if (node->data.data.Kind == kind && node->data.data.ID == id) {
            found = node;
            return true;
        }
        return false;
    });
    return indexOf(found);
}

QModelIndexList SchemeTreeModel::findNodes(const QString &kind, const QString &key) const
{
    QModelIndexList out;
    walk([&](const Node *node) {
        // Compares decimal texts, not numbers, so "012" does not find key 12.
        if (QString::number(node->data.data.Kind).compare(kind, Qt::CaseInsensitive) == 0
            && QString::number(node->data.data.ID).compare(key, Qt::CaseInsensitive) == 0)
            out << indexOf(node);
        return false;
    });
    return out;
}

int SchemeTreeModel::level(const QModelIndex &index)
{
    // Starts at -1 so that the first valid index brings it to 0: a group under a target under a
    // motivation gives 2, and an invalid index gives -1.
    int level = -1;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        ++level;
    return level;
}

QVariant SchemeTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    const SchemeNodeData &d = node->data.data;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return d.Caption;
    case KindRole:
        return d.Kind;
    case IdRole:
        return d.ID;
    case OrderRole:
        return d.Order;
    case ExpandedRole:
        return node->data.expanded;
    case ImageIndexRole:
        // Only a motivation's image depends on its expanded state, so setExpanded has to reach the
        // model for that image to change.
        switch (d.Kind) {
        case SchemeNodeData::Motivation: return node->data.expanded ? 1 : 0;
        case SchemeNodeData::Target: return 4;
        default: return -1;
        }
    }
    return QVariant();
}

// Changes the node in memory and nothing in the database. A new Order does not move the node;
// sortQuestions does that. Kind and ID cannot be set, as nodes are looked up by them.
bool SchemeTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeAt(index);
    if (!node)
        return false;
    switch (role) {
    case Qt::EditRole:
    case Qt::DisplayRole:
        node->data.data.Caption = value.toString();
        break;
    case OrderRole:
        node->data.data.Order = value.toInt();
        break;
    case ExpandedRole:
        node->data.expanded = value.toBool();
        break;
    default:
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags SchemeTreeModel::flags(const QModelIndex &index) const
{
    // Without ItemIsEditable views offer no editing in place, although setData accepts EditRole
    // from code.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
