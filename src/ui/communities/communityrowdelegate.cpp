/*
 * Takes the width the base delegate works out for a cell and replaces the height with the one
 * given at construction.
 */
#include "ui/communities/communityrowdelegate.h"

CommunityRowDelegate::CommunityRowDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

QSize CommunityRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_rowHeight);
    return size;
}
