/*
 * Serves a picker's items to Qt views, one row per item, with the shown text and the raw fields
 * under separate roles.
 */
#include "core/search/searchitemmodel.h"

SearchItemModel::SearchItemModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SearchItemModel::setItems(const QList<SearchItem> &items)
{
    // The swap stays inside the reset pair, so views drop their indexes into the old rows.
    beginResetModel();
    m_items = items;
    endResetModel();
}

int SearchItemModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a valid parent is an item, and items have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SearchItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const SearchItem &entry = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.shownText();
    case KeyRole:
        return entry.key;
    case TextRole:
        return entry.text;
    case TagRole:
        return entry.tag;
    case MarkedRole:
        return entry.marked;
    default:
        return {};
    }
}
