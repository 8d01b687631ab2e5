#pragma once

#include <QColor>
#include <QRect>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// What the delegates of the owner-drawn trees share: where a row starts, whether it is the
// current one, and the dotted frame that marks it.
namespace OwnerDrawnRows {

// Where the whole row starts in the viewport: the tree hands a delegate only the part right of
// the row's indentation, while the row's drawing is laid out from the row's left edge.
int rowLeft(const QStyleOptionViewItem &option, int level);

// The row is the view's current one (the one the commands act on), focus or not.
bool isCurrent(const QStyleOptionViewItem &option, const QModelIndex &index);

// The frame of a row of that level in the row's rectangle (from rowLeft to the right edge):
// top-level rows are framed whole; deeper rows keep their parents' expand buttons outside.
QRect frameOf(int level, const QRect &row);

// A dotted frame with round corners, in the text's colour so it shows on light and dark
// backgrounds alike.
void drawFrame(QPainter *painter, const QRect &frame, const QColor &ink);

}
