#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

// One row of a community tree: an identifier at the top level, or a group or question under the
// identifier it carries.
struct CommunityNode
{
    int key = -1;       // iGroupID or iQuestionID; -1 for an identifier
    QString text;       // what the row shows
    QString caption;    // a group's code, or the group text of a question; empty for an identifier
    int community = 0;  // the identifier the item carries, or the identifier's own number
    bool isItem = false;
};

// The two-level tree of the community dialogs: identifiers at the top, each made on first need
// and kept in the order they were made until sortIdentifiers(), and below each the items that
// carry it, in the order they were added. One column.
class CommunityTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, CaptionRole, CommunityRole, IsItemRole };

    explicit CommunityTreeModel(QObject *parent = nullptr);

    // "Без общности" for 0 and below; otherwise the number between double quotes.
    static QString identifierText(int number);

    void clear();
    // Adds the item as the last one under the identifier of its community, making that
    // identifier at the end of the top level when there is none yet. Gives the identifier's row.
    QModelIndex addItem(const CommunityNode &item);
    // Orders the identifiers by number, ascending; the items under each keep their order.
    void sortIdentifiers();

    // The top-level row of that number; invalid when there is none.
    QModelIndex identifier(int number) const;
    CommunityNode node(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Identifier
    {
        CommunityNode node;
        QList<CommunityNode> items;
    };

    // internalId 0 marks an identifier row; an item row holds its identifier's row plus 1.
    const CommunityNode *nodeAt(const QModelIndex &index) const;

    QList<Identifier> m_identifiers;
};
