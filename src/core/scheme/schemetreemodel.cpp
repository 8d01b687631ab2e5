#include "schemetreemodel.h"

#include <algorithm>
#include <vector>

struct SchemeTreeModel::Node
{
    SchemeNodeData data;
    bool expanded = false;
    Node *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    void renumberChildren()
    {
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->row = int(i);
    }
};

SchemeTreeModel::SchemeTreeModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
}

SchemeTreeModel::~SchemeTreeModel() = default;

void SchemeTreeModel::clear()
{
    beginResetModel();
    m_root->children.clear();
    endResetModel();
}

QModelIndex SchemeTreeModel::AddTreeNode(const QModelIndex &parentIndex, int kind, int id, const QString &caption)
{
    Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    const int row = int(parent->children.size());
    beginInsertRows(parentIndex, row, row);
    auto node = std::make_unique<Node>();
    node->data.Kind = kind;
    node->data.ID = id;
    node->data.Caption = caption;
    node->parent = parent;
    node->row = row;
    parent->children.push_back(std::move(node));
    endInsertRows();
    return index(row, 0, parentIndex);
}

void SchemeTreeModel::RemoveTreeNode(const QModelIndex &index)
{
    Node *node = nodeAt(index);
    if (!node)
        return;
    Node *parent = node->parent;
    const int row = node->row;
    beginRemoveRows(index.parent(), row, row);
    parent->children.erase(parent->children.begin() + row);
    parent->renumberChildren();
    endRemoveRows();
}

SchemeNodeData SchemeTreeModel::nodeData(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    return node ? node->data : SchemeNodeData();
}

void SchemeTreeModel::setCaption(const QModelIndex &index, const QString &caption)
{
    setData(index, caption, Qt::EditRole);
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
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<Node *> nodes;
    for (const QModelIndex &i : before)
        nodes << nodeAt(i);

    walk(m_root.get(), [](const Node *node) {
        auto *n = const_cast<Node *>(node);
        std::stable_sort(n->children.begin(), n->children.end(), [](const auto &a, const auto &b) {
            return a->data.Kind == SchemeNodeData::Question && b->data.Kind == SchemeNodeData::Question
                   && a->data.Order < b->data.Order;
        });
        n->renumberChildren();
        return false;
    });

    QModelIndexList after;
    for (Node *node : nodes)
        after << indexOf(node);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

template <typename Visit>
bool SchemeTreeModel::walk(const Node *node, Visit &&visit) const
{
    // Depth-first, parents before children; stops when visit says so.
    if (node != m_root.get() && visit(node))
        return true;
    for (const auto &child : node->children) {
        if (walk(child.get(), visit))
            return true;
    }
    return false;
}

QModelIndex SchemeTreeModel::findFirst(int kind, int id) const
{
    const Node *found = nullptr;
    walk(m_root.get(), [&](const Node *node) {
        if (node->data.Kind == kind && node->data.ID == id) {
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
    walk(m_root.get(), [&](const Node *node) {
        if (QString::number(node->data.Kind).compare(kind, Qt::CaseInsensitive) == 0
            && QString::number(node->data.ID).compare(key, Qt::CaseInsensitive) == 0)
            out << indexOf(node);
        return false;
    });
    return out;
}

int SchemeTreeModel::level(const QModelIndex &index)
{
    int level = -1;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        ++level;
    return level;
}

SchemeTreeModel::Node *SchemeTreeModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex SchemeTreeModel::indexOf(const Node *node) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex SchemeTreeModel::index(int row, int column, const QModelIndex &parentIndex) const
{
    const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    if (column != 0 || row < 0 || size_t(row) >= parent->children.size())
        return QModelIndex();
    return createIndex(row, 0, parent->children[size_t(row)].get());
}

QModelIndex SchemeTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeAt(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int SchemeTreeModel::rowCount(const QModelIndex &parentIndex) const
{
    if (parentIndex.column() > 0)
        return 0;
    const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
    return int(parent->children.size());
}

int SchemeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant SchemeTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->data.Caption;
    case KindRole:
        return node->data.Kind;
    case IdRole:
        return node->data.ID;
    case OrderRole:
        return node->data.Order;
    case ExpandedRole:
        return node->expanded;
    case ImageIndexRole:
        switch (node->data.Kind) {
        case SchemeNodeData::Motivation: return node->expanded ? 1 : 0;
        case SchemeNodeData::Target: return 4;
        default: return -1;
        }
    }
    return QVariant();
}

bool SchemeTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeAt(index);
    if (!node)
        return false;
    switch (role) {
    case Qt::EditRole:
    case Qt::DisplayRole:
        node->data.Caption = value.toString();
        break;
    case OrderRole:
        node->data.Order = value.toInt();
        break;
    case ExpandedRole:
        node->expanded = value.toBool();
        break;
    default:
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags SchemeTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
