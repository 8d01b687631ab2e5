#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The mechanics of a one-column tree model whose nodes each carry a Payload: rows, parents and
// indexes in constant time, children appended, removed or cleared. The scheme tree and the org
// chart are both this, with their own payloads and roles.
template <typename Payload>
class TreeItemModel : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column, const QModelIndex &parentIndex = QModelIndex()) const override
    {
        const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        if (column != 0 || row < 0 || size_t(row) >= parent->children.size())
            return QModelIndex();
        return createIndex(row, 0, parent->children[size_t(row)].get());
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        const Node *node = nodeAt(child);
        return node ? indexOf(node->parent) : QModelIndex();
    }

    int rowCount(const QModelIndex &parentIndex = QModelIndex()) const override
    {
        if (parentIndex.column() > 0)
            return 0;
        const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        return int(parent->children.size());
    }

    int columnCount(const QModelIndex & = QModelIndex()) const override { return 1; }

protected:
    struct Node
    {
        Payload data;
        Node *parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;

        void renumberChildren()
        {
            for (size_t i = 0; i < children.size(); ++i)
                children[i]->row = int(i);
        }
    };

    Node *nodeAt(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
    }

    QModelIndex indexOf(const Node *node) const
    {
        if (!node || node == m_root.get())
            return QModelIndex();
        return createIndex(node->row, 0, const_cast<Node *>(node));
    }

    Node *root() const { return m_root.get(); }

    void clearNodes()
    {
        beginResetModel();
        m_root->children.clear();
        endResetModel();
    }

    // Appends a child of parentIndex (invalid: a top-level node).
    QModelIndex appendNode(const QModelIndex &parentIndex, Payload data)
    {
        Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        const int row = int(parent->children.size());
        beginInsertRows(parentIndex, row, row);
        auto node = std::make_unique<Node>();
        node->data = std::move(data);
        node->parent = parent;
        node->row = row;
        parent->children.push_back(std::move(node));
        endInsertRows();
        return index(row, 0, parentIndex);
    }

    // Removes the node with its children; nothing for an invalid index.
    void removeNode(const QModelIndex &index)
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

    // Depth-first, parents before children, from the first top-level node; stops when visit
    // gives true.
    template <typename Visit>
    bool walk(Visit &&visit) const
    {
        return walkBelow(m_root.get(), visit);
    }

private:
    template <typename Visit>
    bool walkBelow(const Node *node, Visit &visit) const
    {
        for (const auto &child : node->children) {
            if (visit(child.get()) || walkBelow(child.get(), visit))
                return true;
        }
        return false;
    }

    std::unique_ptr<Node> m_root = std::make_unique<Node>();
};
