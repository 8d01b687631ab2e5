/*
 * Sizes and paints the rows of a tree from their text. sizeHint wraps the model's measure text
 * into the viewport width less a margin, and paint draws the display text into the row that
 * results. Both use the same font, wrapping flags and line break conversion, so a change to one of
 * them has to be made for both or text and row height drift apart.
 */
#include "ui/scoring/comparisontreedelegate.h"

#include "ui/common/ownerdrawnrows.h"

#include "core/scoring/comparisontreemodel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTreeView>

namespace {

// The text is measured in the viewport's width less this, whatever level the node is on.
constexpr int MeasureMargin = 80;

// Turns each CR LF into one line feed, so a pair counts as a single break; a lone CR stays as it
// is.
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The model's level wins. Without one, a node with a parent counts as 1 however deep it lies, and
// a top-level node as 0.
int levelOf(const QModelIndex &index)
{
    const QVariant level = index.data(ComparisonTreeModel::LevelRole);
    return level.isValid() ? level.toInt() : (index.parent().isValid() ? 1 : 0);
}

}

QFont ComparisonTreeDelegate::nodeFont()
{
    QFont font(QStringLiteral("Verdana"), 10);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

// For a viewport of 400 the text wraps at 320; if it measures 30 high, the row gets 38. Text of 8
// or less gets the minimum of 16, and a viewport of 80 or narrower wraps at width 1.
int ComparisonTreeDelegate::heightFor(const QString &text, int viewportWidth)
{
    const QFontMetrics metrics(nodeFont());
    const int width = qMax(1, viewportWidth - MeasureMargin);
    const QRect measured = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                withLineFeeds(text));
    return qMax(16, measured.height() + 8);
}

QSize ComparisonTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Nodes take the view's width; they ask for no width of their own.
    return QSize(0, heightFor(index.data(ComparisonTreeModel::MeasureTextRole).toString(), width));
}

void ComparisonTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The base class's paint is not called, so only the text and the current node's frame are
    // drawn here.
    const int level = levelOf(index);
    const int rowLeft = OwnerDrawnRows::rowLeft(option, level);
    const int rowRight = option.rect.x() + option.rect.width(); // one past the last column of the row
    const int rowTop = option.rect.y();
    const int rowBottom = rowTop + option.rect.height();

    painter->save();
    // Whatever a node holds, it never draws over its neighbours.
    painter->setClipRect(QRect(QPoint(rowLeft, rowTop), QPoint(rowRight - 1, rowBottom - 1)), Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setFont(nodeFont());
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal
                                                                                   : QPalette::Disabled;
    const QColor ink = option.palette.color(group, QPalette::Text);
    painter->setPen(ink);

    // QRect takes its corner points as inclusive, hence the -1. With rowLeft 0 and rowRight 400, a
    // level 0 text runs from x 25 to 379, 355 pixels wide; deeper levels start at 45.
    const QRect box(QPoint(rowLeft + (level > 0 ? 45 : 25), rowTop + 5), QPoint(rowRight - 20 - 1, rowBottom - 1));
    if (box.width() > 0 && box.height() > 0)
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, withLineFeeds(index.data().toString()));

    // A condition's frame leaves its group's expand button outside.
    if (OwnerDrawnRows::isCurrent(option, index))
        OwnerDrawnRows::drawFrame(painter, OwnerDrawnRows::frameOf(level, QRect(QPoint(rowLeft, rowTop),
                                                                              QPoint(rowRight - 1, rowBottom - 1))),
                                  ink);
    painter->restore();
}
