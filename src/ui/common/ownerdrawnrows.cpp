/*
 * Works out row geometry for tree delegates and paints the frame of the current row. A delegate
 * extends its rectangle to rowLeft, passes that row to frameOf and draws the result with
 * drawFrame.
 */
#include "ui/common/ownerdrawnrows.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace OwnerDrawnRows {

int rowLeft(const QStyleOptionViewItem &option, int level)
{
    const auto *tree = qobject_cast<const QTreeView *>(option.widget);
    if (!tree)
        return option.rect.left();
    const int steps = level + (tree->rootIsDecorated() ? 1 : 0);
    // With an indentation of 20, a level 2 row under a decorated root goes back 3 steps, or 60
    // pixels.
    return option.rect.left() - tree->indentation() * steps;
}

bool isCurrent(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view)
        return option.state.testFlag(QStyle::State_HasFocus);
    const QModelIndex current = view->currentIndex();
    // Columns are not compared, so every cell of the current row matches.
    return current.isValid() && current.row() == index.row() && current.parent() == index.parent();
}

QRect frameOf(int level, const QRect &row)
{
    if (level <= 0)
        return QRect(QPoint(row.left(), row.top() + 1), row.bottomRight());
    // At level 1, a row from x = 0 to 299 is framed from 20 to 274.
    return QRect(QPoint(row.left() + 20 * level, row.top() + 1), QPoint(row.right() - 25, row.bottom()));
}

void drawFrame(QPainter *painter, const QRect &frame, const QColor &ink)
{
    if (frame.width() <= 1 || frame.height() <= 1)
        return;
    painter->setPen(QPen(ink, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // An aliased outline of a w x h rectangle covers w + 1 x h + 1 pixels.
    painter->drawRoundedRect(frame.adjusted(0, 0, -1, -1), 5, 5);
}

}
