#pragma once

#include "core/communities/autocommunitynode.h"

#include <QAbstractItemModel>
#include <vector>

// All questions arranged by community identifier, in two levels: identifier nodes at the top,
// their questions below them. Three columns: target, group, question; an identifier node shows
// its text in the first column only.
class AutoCommunityModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { TargetColumn, GroupColumn, QuestionColumn, ColumnCount };
    enum Roles {
        KeyRole = Qt::UserRole + 1, // int: iQuestionID, -1 for an identifier node
        CommunityRole,              // int
        IsQuestionRole,             // bool
    };

    struct Identifier
    {
        AutoCommunityNode node;
        std::vector<AutoCommunityNode> questions;
    };

    explicit AutoCommunityModel(QObject *parent = nullptr);

    // Replaces the whole tree at once; views lose their current node and selection.
    void setIdentifiers(std::vector<Identifier> identifiers);
    const std::vector<Identifier> &identifiers() const { return m_identifiers; }

    // The node an index of this model stands for; nullptr for an invalid index.
    const AutoCommunityNode *node(const QModelIndex &index) const;
    // The first identifier node numbered exactly number; invalid when there is none.
    QModelIndex identifierIndex(int number) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // An index's internal id is 0 for an identifier node, and its identifier's row + 1 for a
    // question node.
    std::vector<Identifier> m_identifiers;
};
