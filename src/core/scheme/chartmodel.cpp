/*
 * Keeps the org chart's nodes as a tree in which each node's kind and key are parsed from its
 * identity text when asked for. Rows announced by the notifier reach the private handlers, which
 * find the nodes through an index by kind and key. Edits to a node's identity or expanded flag go
 * through setData, which keeps that index in step and emits the signals.
 */
#include "core/scheme/chartmodel.h"

#include "core/scheme/nodeidentity.h"
#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"

#include <algorithm>

ChartModel::ChartModel(QObject *parent)
    : TreeItemModel<ChartNodeData>(parent)
{
    // A change of one row finds its node at once, however large the test.
    indexNodesBy([](const ChartNodeData &node) { return identityKey(node.identity); });
}

ChartModel::NodeId ChartModel::identityKey(const QString &identity)
{
    // Kind fills the upper 32 bits and key the lower: kind 3, key 12 gives 3 * 4294967296 + 12 =
    // 12884901900. The casts to quint32 keep a negative key from spilling over the kind, and a
    // part that does not parse counts as 0. nodesOf packs its arguments the same way and must stay
    // in step.
    const int kind = NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, identity).toInt();
    const int key = NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, identity).toInt();
    return (quint64(quint32(kind)) << 32) | quint32(key);
}

QModelIndexList ChartModel::nodesOf(int kind, int key) const
{
    QModelIndexList out;
    for (const Node *node : nodesWithId((quint64(quint32(kind)) << 32) | quint32(key)))
        out << indexOf(node);
    std::sort(out.begin(), out.end(), [this](const QModelIndex &a, const QModelIndex &b) { return before(a, b); });
    return out;
}

bool ChartModel::before(const QModelIndex &a, const QModelIndex &b) const
{
    // Depth-first order: compare the paths from the top.
    auto path = [](QModelIndex i) {
        QList<int> rows;
        for (; i.isValid(); i = i.parent())
            rows.prepend(i.row());
        return rows;
    };
    // Lists compare element by element, and the start of a longer path comes first: [0, 2] < [0,
    // 2, 1] < [0, 3], so a parent precedes its children.
    return path(a) < path(b);
}

void ChartModel::clear()
{
    clearNodes();
}

QModelIndex ChartModel::addNode(const QModelIndex &parent, int kind, int key, const QString &text, int width)
{
    return appendNode(parent, ChartNodeData{NodeIdentity::make(kind, key, text), width, false});
}

QModelIndex ChartModel::addRow(const QModelIndex &parent, const SchemeRow &row)
{
    return addNode(parent, row.kind, row.key, row.chartText, row.chartWidth);
}

void ChartModel::follow(const SchemeNotifier &notifier)
{
    // Call this once per notifier: Qt keeps duplicate connections, and a second set would insert
    // each new row twice.
    connect(&notifier, &SchemeNotifier::rowInserted, this, &ChartModel::rowInserted);
    connect(&notifier, &SchemeNotifier::rowChanged, this, &ChartModel::rowChanged);
    connect(&notifier, &SchemeNotifier::rowRemoved, this, &ChartModel::rowRemoved);
}

QModelIndex ChartModel::findFirst(int kind, int key) const
{
    const QModelIndexList found = nodesOf(kind, key);
    return found.isEmpty() ? QModelIndex() : found.first();
}

void ChartModel::rowInserted(const SchemeRow &row)
{
    if (row.kind > SchemeNodeData::Group)
        return;
    const QModelIndex parent = row.kind == SchemeNodeData::Motivation ? QModelIndex()
                                                                      : findFirst(row.kind - 1, row.parentKey);
    // An invalid parent means the root level, so without this check a target or group whose parent
    // is not in the chart would become a root.
    if (row.kind != SchemeNodeData::Motivation && !parent.isValid())
        return;
    // In the order of the keys, as a load gives them: a row an undo puts back takes its old place.
    int at = rowCount(parent);
    for (int r = 0; r < rowCount(parent); ++r) {
        // With siblings 3, 5 and 9, key 7 stops at row 2, before 9; a key larger than all of them
        // is appended.
        if (index(r, 0, parent).data(KeyRole).toInt() > row.key) {
            at = r;
            break;
        }
    }
    insertNode(parent, at, ChartNodeData{NodeIdentity::make(row.kind, row.key, row.chartText), row.chartWidth, false});
}

void ChartModel::rowChanged(const SchemeRow &row)
{
    // Kind and key stay the same, so the nodes keep their place and the collected indexes hold
    // through the loop. Width and expansion are left alone.
    for (const QModelIndex &node : nodesOf(row.kind, row.key))
        setIdentity(node, NodeIdentity::make(row.kind, row.key, row.chartText));
}

void ChartModel::rowRemoved(int kind, int key)
{
    // Looked up afresh after each removal, since removing a row can shift its siblings and make
    // indexes collected earlier wrong.
    for (QModelIndex node = findFirst(kind, key); node.isValid(); node = findFirst(kind, key))
        removeNode(node);
}

void ChartModel::setIdentity(const QModelIndex &index, const QString &identity)
{
    setData(index, identity, IdentityRole);
}

void ChartModel::setExpanded(const QModelIndex &index, bool expanded)
{
    setData(index, expanded, ExpandedRole);
}

bool ChartModel::isExpanded(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    return node && node->data.expanded;
}

QModelIndexList ChartModel::findNodes(const QString &kind, const QString &key) const
{
    QModelIndexList out;
    walk([&](const Node *node) {
        const QString &identity = node->data.identity;
        // Texts are compared, not numbers: "03" does not match "3" here, though identityKey files
        // both under 3.
        if (NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, identity).compare(kind, Qt::CaseInsensitive) == 0
            && NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, identity).compare(key, Qt::CaseInsensitive) == 0)
            out << indexOf(node);
        return false;
    });
    return out;
}

QVariant ChartModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case IdentityRole:
        return node->data.identity;
    case WidthRole:
        return node->data.width;
    case ExpandedRole:
        return node->data.expanded;
    case KindRole:
        return NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, node->data.identity).toInt();
    case KeyRole:
        return NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, node->data.identity).toInt();
    }
    return QVariant();
}

bool ChartModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeAt(index);
    if (!node)
        return false;
    if (role == IdentityRole || role == Qt::EditRole) {
        // The old id has to be taken before the text is overwritten, as reidentify needs it to
        // refile the node.
        const NodeId before = identityKey(node->data.identity);
        node->data.identity = value.toString();
        reidentify(node, before);
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, IdentityRole, KindRole, KeyRole});
        return true;
    }
    if (role == ExpandedRole) {
        const bool expanded = value.toBool();
        // An unchanged flag succeeds without signals, so a listener that writes the same value
        // back does not start a loop.
        if (node->data.expanded == expanded)
            return true;
        node->data.expanded = expanded;
        Q_EMIT dataChanged(index, index, {ExpandedRole});
        Q_EMIT expandedChanged(index, expanded);
        return true;
    }
    return false;
}
