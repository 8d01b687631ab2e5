#pragma once

#include "core/scheme/treeitemmodel.h"
#include "core/scoring/comparisonstore.h"

#include <vector>

// What one node of the comparison tree carries: the item, and whether it is a condition whose
// "ИЛИ" group does not exist (it then stands at the top level, marked, so it can still be
// reached).
struct ComparisonNode
{
    RInterpretationData item;
    bool orphan = false;
    // The group an orphan names (its iOrComparsionID); 0 for any other node.
    int orKey = 0;
};

// The comparison items of one target as a tree: calculations, texts, "ИЛИ" groups and conditions
// at the top level, the conditions of a group under it. What a node says is decided here, so it
// is tested without a screen; the view measures and paints the text.
class ComparisonTreeModel : public TreeItemModel<ComparisonNode>
{
    Q_OBJECT
public:
    enum NodeTypes { Calculation = 5, Text = 6, OrGroup = 7, OrMember = 8, Condition = 9 };

    enum Roles {
        ItemRole = Qt::UserRole + 1, // RInterpretationData
        KindRole,                    // int: NodeType
        MeasureTextRole,             // QString: the text the node's height is measured with
        OrphanRole,                  // bool: a condition whose group is missing
        LevelRole,                   // int: 0 top level, 1 inside a group
    };

    // Marks a condition whose group is missing; it heads the node's text.
    static QString orphanMarker();

    // A node with the nodes under it, as a load builds them before the model shows them.
    struct LoadedNode
    {
        ComparisonNode node;
        std::vector<LoadedNode> children;
    };

    explicit ComparisonTreeModel(QObject *parent = nullptr);

    // The tree of a target's rows in table order. A condition goes under its group wherever the
    // group's row stands in the table; one whose group is missing stays at the top level in its
    // own place, marked. Rows of unknown kinds are left out. Linear in the number of rows.
    static std::vector<LoadedNode> arrange(std::vector<ComparisonRow> rows);

    // Replaces every node at once (one reset, however many items a target has).
    void setNodes(std::vector<LoadedNode> nodes);
    // Makes the nodes what `nodes` holds without a reset: an item with the same key stays the
    // same node, so the selection and persistent indexes stay where their items stay.
    void syncNodes(std::vector<LoadedNode> nodes);
    // The first node (depth first) of the item with that key; invalid when none.
    QModelIndex findItem(int key) const;
    void clear();
    // Appends a node under parent (invalid: at the top level) and gives its index.
    QModelIndex appendItem(const QModelIndex &parent, const RInterpretationData &item);
    // Removes the node with the nodes under it; nothing for an invalid index.
    void removeItem(const QModelIndex &index);
    // The record of a node; a default one (NodeType 0) for an invalid index.
    RInterpretationData item(const QModelIndex &index) const;
    void setItem(const QModelIndex &index, const RInterpretationData &item);
    bool isOrphan(const QModelIndex &index) const;
    // Takes away the top-level conditions that name this group key without standing in it.
    void removeOrphansOf(int groupKey);

    // The text a node of that kind shows (CR LF between lines), and the text its height is
    // measured with (a text item's Text right after "Текст: ").
    static QString nodeText(const RInterpretationData &item);
    static QString measureText(const RInterpretationData &item);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
