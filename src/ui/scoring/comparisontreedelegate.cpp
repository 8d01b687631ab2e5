#include "ui/scoring/comparisontreedelegate.h"

#include "core/scoring/comparisontreemodel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTreeView>

namespace {

// The text is measured in the viewport's width less this, whatever level the node is on.
constexpr int MeasureMargin = 80;

QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int levelOf(const QModelIndex &index)
{
    const QVariant level = index.data(ComparisonTreeModel::LevelRole);
    return level.isValid() ? level.toInt() : (index.parent().isValid() ? 1 : 0);
}

// Where the whole row starts in the viewport: the tree hands the delegate only the part right of
// the row's indentation, while the node is laid out from the left edge of the row.
int rowLeftOf(const QStyleOptionViewItem &option, int level)
{
    const auto *tree = qobject_cast<const QTreeView *>(option.widget);
    if (!tree)
        return option.rect.left();
    const int steps = level + (tree->rootIsDecorated() ? 1 : 0);
    return option.rect.left() - tree->indentation() * steps;
}

bool isCurrentNode(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view)
        return option.state.testFlag(QStyle::State_HasFocus);
    return view->currentIndex() == index;
}

}

QFont ComparisonTreeDelegate::nodeFont()
{
    QFont font(QStringLiteral("Verdana"), 10);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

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
    const int level = levelOf(index);
    const int rowLeft = rowLeftOf(option, level);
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

    const QRect box(QPoint(rowLeft + (level > 0 ? 45 : 25), rowTop + 5), QPoint(rowRight - 20 - 1, rowBottom - 1));
    if (box.width() > 0 && box.height() > 0)
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, withLineFeeds(index.data().toString()));

    if (isCurrentNode(option, index)) {
        // A dotted frame with round corners, in the text's colour so it shows on light and dark
        // backgrounds alike. A condition's frame leaves its group's expand button outside.
        const QRect frame = level > 0 ? QRect(QPoint(rowLeft + 20, rowTop + 1), QPoint(rowRight - 25 - 1, rowBottom - 1))
                                      : QRect(QPoint(rowLeft, rowTop + 1), QPoint(rowRight - 1, rowBottom - 1));
        if (frame.width() > 1 && frame.height() > 1) {
            painter->setPen(QPen(ink, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // An aliased outline of a w x h rectangle covers w + 1 x h + 1 pixels.
            painter->drawRoundedRect(frame.adjusted(0, 0, -1, -1), 5, 5);
        }
    }
    painter->restore();
}
