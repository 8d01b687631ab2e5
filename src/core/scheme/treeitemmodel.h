#pragma once

#include <QAbstractItemModel>
#include <QMultiHash>

#include <algorithm>
#include <functional>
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

        void renumberChildren(size_t first = 0)
        {
            for (size_t i = first; i < children.size(); ++i)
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
        const Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        return insertNode(parentIndex, int(parent->children.size()), std::move(data));
    }

    // Inserts a child of parentIndex at that row (kept within the children).
    QModelIndex insertNode(const QModelIndex &parentIndex, int row, Payload data)
    {
        Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        row = std::clamp(row, 0, int(parent->children.size()));
        beginInsertRows(parentIndex, row, row);
        auto node = std::make_unique<Node>();
        node->data = std::move(data);
        node->parent = parent;
        parent->children.insert(parent->children.begin() + row, std::move(node));
        // An append renumbers only itself: a load appends a hundred thousand nodes.
        parent->renumberChildren(size_t(row));
        endInsertRows();
        return index(row, 0, parentIndex);
    }

    // Makes the children of parentIndex (and theirs, all the way down) what `wanted` holds, in
    // its order, with as few changes as that takes: a node whose counterpart is still wanted
    // under the same parent stays the same node (moved when its place changed, its payload
    // replaced), so persistent indexes, the selection and a view's expanded branches stay with
    // it; the others are removed and the new ones inserted. `same` tells whether two payloads
    // are the same item. Each Loaded has `children` and gives its payload through `payloadOf`.
    template <typename Loaded, typename PayloadOf, typename Same>
    void syncChildren(const QModelIndex &parentIndex, std::vector<Loaded> &wanted, PayloadOf payloadOf, Same same)
    {
        Node *parent = parentIndex.isValid() ? nodeAt(parentIndex) : m_root.get();
        for (int row = int(parent->children.size()) - 1; row >= 0; --row) {
            const Payload &have = parent->children[size_t(row)]->data;
            const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                          [&](Loaded &w) { return same(have, payloadOf(w)); });
            if (!kept) {
                beginRemoveRows(parentIndex, row, row);
                parent->children.erase(parent->children.begin() + row);
                parent->renumberChildren();
                endRemoveRows();
            }
        }
        for (size_t i = 0; i < wanted.size(); ++i) {
            Payload &want = payloadOf(wanted[i]);
            size_t at = i;
            while (at < parent->children.size() && !same(parent->children[at]->data, want))
                ++at;
            if (at == parent->children.size()) {
                insertNode(parentIndex, int(i), want);
            } else {
                if (at != i) {
                    // Every node before i is in its place already, so the one wanted here comes from below.
                    beginMoveRows(parentIndex, int(at), int(at), parentIndex, int(i));
                    std::rotate(parent->children.begin() + qsizetype(i), parent->children.begin() + qsizetype(at),
                                parent->children.begin() + qsizetype(at) + 1);
                    parent->renumberChildren();
                    endMoveRows();
                }
                parent->children[i]->data = want;
                const QModelIndex changed = index(int(i), 0, parentIndex);
                Q_EMIT dataChanged(changed, changed);
            }
            syncChildren(index(int(i), 0, parentIndex), wanted[i].children, payloadOf, same);
        }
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

    // Finding a node by an identity of its payload without a walk of the tree: once asked for,
    // an index of the nodes by identity is kept as rows come and go (a reset drops it, and it is
    // built again at the next look-up). A change of a node's payload must keep its identity.
    using NodeId = quint64;
    void indexNodesBy(std::function<NodeId(const Payload &)> identify)
    {
        m_identify = std::move(identify);
        QObject::connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            if (!m_indexed)
                return;
            for (int row = first; row <= last; ++row)
                indexBelow(nodeAt(index(row, 0, parent)), true);
        });
        QObject::connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                         [this](const QModelIndex &parent, int first, int last) {
                             if (!m_indexed)
                                 return;
                             for (int row = first; row <= last; ++row)
                                 indexBelow(nodeAt(index(row, 0, parent)), false);
                         });
        QObject::connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            m_indexed = false;
            m_byId.clear();
        });
    }

    // A node whose payload took another identity (`before` was its old one).
    void reidentify(Node *node, NodeId before)
    {
        if (!m_indexed)
            return;
        m_byId.remove(before, node);
        m_byId.insert(m_identify(node->data), node);
    }

    // The nodes with that identity (indexNodesBy must have been called).
    QList<Node *> nodesWithId(NodeId id) const
    {
        if (!m_indexed) {
            m_byId.clear();
            walk([this](const Node *node) {
                m_byId.insert(m_identify(node->data), const_cast<Node *>(node));
                return false;
            });
            m_indexed = true;
        }
        return m_byId.values(id);
    }

    // Depth-first, parents before children, from the first top-level node; stops when visit
    // gives true.
    template <typename Visit>
    bool walk(Visit &&visit) const
    {
        return walkBelow(m_root.get(), visit);
    }

private:
    void indexBelow(Node *node, bool add)
    {
        if (add)
            m_byId.insert(m_identify(node->data), node);
        else
            m_byId.remove(m_identify(node->data), node);
        for (const auto &child : node->children)
            indexBelow(child.get(), add);
    }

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
    std::function<NodeId(const Payload &)> m_identify;
    mutable QMultiHash<NodeId, Node *> m_byId;
    mutable bool m_indexed = false;
};
