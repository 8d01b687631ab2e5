/*
 * Picks one of three ways to draw a picker row. rowBackground decides: an invalid colour leaves
 * the row to the style, and of the valid ones the marked colour leads to drawing by hand in paint,
 * the other to the base class with a background brush.
 */
#include "ui/search/commsearchdelegate.h"

#include "core/search/searchitemmodel.h"

#include <QAbstractItemView>
#include <QPainter>

QColor CommSearchDelegate::rowBackground(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
        return {};
    // The list's current row counts as focused even while the edit holds the keyboard.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget)) {
        if (view->currentIndex() == index)
            return {};
    }
    return index.data(SearchItemModel::MarkedRole).toBool() ? markedColour() : QColor(Qt::white);
}

void CommSearchDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QColor background = rowBackground(option, index);
    if (!background.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (!index.data(SearchItemModel::MarkedRole).toBool()) {
        QStyleOptionViewItem plain = option;
        plain.backgroundBrush = background;
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    // Font and pen are changed on the shared painter, so its state is saved for the rows painted
    // after this one.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    // The text is elided to what the left inset leaves: a cell 300 wide gives it 293.
    const QRect textRect = option.rect.adjusted(7, 1, 0, 0);
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}
