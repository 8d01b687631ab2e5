#pragma once

#include "core/scheme/schemerow.h"
#include "core/scheme/treeitemmodel.h"

#include <QString>

// What one org chart node carries: its identity text only (see NodeIdentity), its width and
// whether it is expanded.
struct ChartNodeData
{
    QString identity;
    int width = 130;
    bool expanded = false;
};

class SchemeNotifier;

// The org chart's nodes. Views draw it; it follows the rows the notifier announces, and the
// scheme store rebuilds it from the database after every scheme command, which leaves every
// node collapsed.
class ChartModel : public TreeItemModel<ChartNodeData>
{
    Q_OBJECT
public:
    enum Roles {
        IdentityRole = Qt::UserRole + 1, // QString, also Qt::DisplayRole
        WidthRole,                       // int, 100 for motivations, 130 for targets and groups
        ExpandedRole,                    // bool, settable
        KindRole,                        // int, parsed from the identity
        KeyRole,                         // int, parsed from the identity
    };

    explicit ChartModel(QObject *parent = nullptr);

    void clear();
    // Appends a child under parent (invalid: a root) and gives its index.
    QModelIndex addNode(const QModelIndex &parent, int kind, int key, const QString &text, int width);
    // Appends the row's node (motivations, targets and groups only) under parent.
    QModelIndex addRow(const QModelIndex &parent, const SchemeRow &row);
    // Inserted rows get a node under their parent's, changed rows a new identity, removed rows
    // lose theirs; a reset is the owner's to answer with a rebuild.
    void follow(const SchemeNotifier &notifier);

    void setIdentity(const QModelIndex &index, const QString &identity);
    void setExpanded(const QModelIndex &index, bool expanded);
    bool isExpanded(const QModelIndex &index) const;

    // Every node whose identity carries this kind and key, compared as decimal texts without
    // regard to case, in depth-first order.
    QModelIndexList findNodes(const QString &kind, const QString &key) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rowInserted(const SchemeRow &row);
    void rowChanged(const SchemeRow &row);
    void rowRemoved(int kind, int key);
    QModelIndex findFirst(int kind, int key) const;
    // The nodes of a row, in depth-first order, found without a walk.
    QModelIndexList nodesOf(int kind, int key) const;
    bool before(const QModelIndex &a, const QModelIndex &b) const;
    static NodeId identityKey(const QString &identity);

signals:
    // Emitted when a node's expanded flag changes, whoever changed it.
    void expandedChanged(const QModelIndex &index, bool expanded);
};
