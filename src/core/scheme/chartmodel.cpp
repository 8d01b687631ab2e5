#include "core/scheme/chartmodel.h"

#include "core/scheme/nodeidentity.h"

ChartModel::ChartModel(QObject *parent)
    : TreeItemModel<ChartNodeData>(parent)
{
}

void ChartModel::clear()
{
    clearNodes();
}

QModelIndex ChartModel::addNode(const QModelIndex &parent, int kind, int key, const QString &text, int width)
{
    return appendNode(parent, ChartNodeData{NodeIdentity::make(kind, key, text), width, false});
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
        node->data.identity = value.toString();
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, IdentityRole, KindRole, KeyRole});
        return true;
    }
    if (role == ExpandedRole) {
        const bool expanded = value.toBool();
        if (node->data.expanded == expanded)
            return true;
        node->data.expanded = expanded;
        Q_EMIT dataChanged(index, index, {ExpandedRole});
        Q_EMIT expandedChanged(index, expanded);
        return true;
    }
    return false;
}
