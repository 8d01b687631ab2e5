/*
 * Holds a two-level tree in a list of identifiers, each owning its items, and serves it through
 * the QAbstractItemModel interface. The internal id carries the structure: index() packs the
 * parent's row into it, and parent(), rowCount() and nodeAt() unpack it, so no node needs a
 * pointer to its parent. Since ids are built from rows, reordering the top level must also rewrite
 * the persistent indexes, which sortIdentifiers() does. Filling goes through addItem(), which
 * announces each inserted row to attached views and proxies.
 */
#include "core/communities/communitytreemodel.h"

#include <algorithm>

CommunityTreeModel::CommunityTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

QString CommunityTreeModel::identifierText(int number)
{
    if (number <= 0)
        return QStringLiteral("Без общности");
    return QStringLiteral("Идентификатор общности \"%1\"").arg(number);
}

void CommunityTreeModel::clear()
{
    beginResetModel();
    m_identifiers.clear();
    endResetModel();
}

QModelIndex CommunityTreeModel::addItem(const CommunityNode &item)
{
    // The match is on the exact number, so 0 and -1 would make two top-level rows although both
    // show the same text.
    QModelIndex top = identifier(item.community);
    if (!top.isValid()) {
        const int row = int(m_identifiers.size());
        beginInsertRows(QModelIndex(), row, row);
        Identifier made;
        made.node.key = -1;
        made.node.text = identifierText(item.community);
        made.node.community = item.community;
        made.node.isItem = false;
        m_identifiers.append(made);
        endInsertRows();
        // Only valid after the append, because index() checks the row against the current row
        // count.
        top = index(row, 0);
    }
    // Taken after the possible append above, which may move the list's storage and leave an
    // earlier reference dangling.
    Identifier &owner = m_identifiers[top.row()];
    const int row = int(owner.items.size());
    beginInsertRows(top, row, row);
    CommunityNode added = item;
    added.isItem = true;
    owner.items.append(added);
    endInsertRows();
    return top;
}

void CommunityTreeModel::sortIdentifiers()
{
    // Identifier numbers are unique, so the order is total and no view state needs carrying
    // beyond the persistent indexes Qt moves for us.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> oldRows;
    oldRows.reserve(m_identifiers.size());
    for (int row = 0; row < m_identifiers.size(); ++row)
        oldRows << row;
    // Sorts row numbers, not the identifiers, so that the old place of each one stays known for
    // the index mapping below.
    std::stable_sort(oldRows.begin(), oldRows.end(), [this](int a, int b) {
        return m_identifiers[a].node.community < m_identifiers[b].node.community;
    });
    // The inverse of oldRows. With numbers 7, 0, 3 in rows 0, 1, 2, oldRows becomes 1, 2, 0 and
    // newRowOf becomes 2, 0, 1.
    QList<int> newRowOf(m_identifiers.size());
    QList<Identifier> sorted;
    sorted.reserve(m_identifiers.size());
    for (int row = 0; row < oldRows.size(); ++row) {
        newRowOf[oldRows[row]] = row;
        sorted << m_identifiers[oldRows[row]];
    }
    // Must precede the index() calls below, which check an item's row against the item count of
    // the identifier now at the new row.
    m_identifiers = sorted;
    QModelIndexList after;
    after.reserve(before.size());
    // An identifier index changes its row; an item index keeps its row and changes its internal
    // id. In the example, an item under 7 goes from id 1 to id 3.
    for (const QModelIndex &old : before) {
        const bool isTop = old.internalId() == 0;
        const int top = isTop ? old.row() : int(old.internalId()) - 1;
        const int movedTop = newRowOf[top];
        after << (isTop ? index(movedTop, old.column()) : index(old.row(), old.column(), index(movedTop, 0)));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex CommunityTreeModel::identifier(int number) const
{
    for (int row = 0; row < m_identifiers.size(); ++row) {
        if (m_identifiers[row].node.community == number)
            return index(row, 0);
    }
    return QModelIndex();
}

CommunityNode CommunityTreeModel::node(const QModelIndex &index) const
{
    const CommunityNode *found = nodeAt(index);
    return found ? *found : CommunityNode();
}

const CommunityNode *CommunityTreeModel::nodeAt(const QModelIndex &index) const
{
    // An index of another model, such as a proxy's, is refused, since its id and row would be read
    // as places in this list.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == 0)
        return &m_identifiers[index.row()].node;
    return &m_identifiers[int(index.internalId()) - 1].items[index.row()];
}

QModelIndex CommunityTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // The shift by 1 keeps 0 free for identifiers: an item under row 0 has id 1, one under row 4
    // has id 5.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex CommunityTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int CommunityTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_identifiers.size());
    // Items have no children, and by Qt convention only column 0 of a row has any.
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    return int(m_identifiers[parent.row()].items.size());
}

int CommunityTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CommunityTreeModel::data(const QModelIndex &index, int role) const
{
    const CommunityNode *shown = nodeAt(index);
    if (!shown)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return shown->text;
    case KeyRole:
        return shown->key;
    case CaptionRole:
        return shown->caption;
    case CommunityRole:
        return shown->community;
    case IsItemRole:
        return shown->isItem;
    default:
        return QVariant();
    }
}

Qt::ItemFlags CommunityTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != 0)
        result |= Qt::ItemNeverHasChildren;
    return result;
}
