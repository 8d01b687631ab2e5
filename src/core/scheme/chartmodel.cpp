#include "chartmodel.h"

#include "nodeidentity.h"

struct ChartModel::Node
{
    QString identity;
    int width = 130;
    bool expanded = false;
    Node *parent = nullptr;
    int row = 0; // children are only ever appended or all cleared, so this never goes stale
    std::vector<std::unique_ptr<Node>> children;
};

ChartModel::ChartModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
}

ChartModel::~ChartModel() = default;

void ChartModel::clear()
{
    beginResetModel();
    m_root->children.clear();
    endResetModel();
}

QModelIndex ChartModel::addNode(const QModelIndex &parentIndex, int kind, int key, const QString &text, int width)
{
    Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    const int row = int(parent->children.size());
    beginInsertRows(parentIndex, row, row);
    auto node = std::make_unique<Node>();
    node->identity = NodeIdentity::make(kind, key, text);
    node->width = width;
    node->parent = parent;
    node->row = row;
    parent->children.push_back(std::move(node));
    endInsertRows();
    return index(row, 0, parentIndex);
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
    return node && node->expanded;
}

QModelIndexList ChartModel::findNodes(const QString &kind, const QString &key) const
{
    QModelIndexList out;
    collect(m_root.get(), kind, key, out);
    return out;
}

void ChartModel::collect(const Node *node, const QString &kind, const QString &key, QModelIndexList &out) const
{
    for (const auto &child : node->children) {
        if (NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, child->identity).compare(kind, Qt::CaseInsensitive) == 0
            && NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, child->identity).compare(key, Qt::CaseInsensitive) == 0)
            out << indexOf(child.get());
        collect(child.get(), kind, key, out);
    }
}

QModelIndex ChartModel::indexOf(const Node *node) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

ChartModel::Node *ChartModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex ChartModel::index(int row, int column, const QModelIndex &parentIndex) const
{
    const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    if (column != 0 || row < 0 || size_t(row) >= parent->children.size())
        return QModelIndex();
    return createIndex(row, 0, parent->children[size_t(row)].get());
}

QModelIndex ChartModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeAt(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int ChartModel::rowCount(const QModelIndex &parentIndex) const
{
    if (parentIndex.column() > 0)
        return 0;
    const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    return int(parent->children.size());
}

int ChartModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ChartModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case IdentityRole:
        return node->identity;
    case WidthRole:
        return node->width;
    case ExpandedRole:
        return node->expanded;
    case KindRole:
        return NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, node->identity).toInt();
    case KeyRole:
        return NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, node->identity).toInt();
    }
    return QVariant();
}

bool ChartModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeAt(index);
    if (!node)
        return false;
    if (role == IdentityRole || role == Qt::EditRole) {
        node->identity = value.toString();
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, IdentityRole, KindRole, KeyRole});
        return true;
    }
    if (role == ExpandedRole) {
        const bool expanded = value.toBool();
        if (node->expanded == expanded)
            return true;
        node->expanded = expanded;
        Q_EMIT dataChanged(index, index, {ExpandedRole});
        Q_EMIT expandedChanged(index, expanded);
        return true;
    }
    return false;
}

QHash<int, QByteArray> ChartModel::roleNames() const
{
    return {{IdentityRole, "identity"}, {WidthRole, "width"}, {ExpandedRole, "expanded"},
            {KindRole, "kind"}, {KeyRole, "key"}};
}
