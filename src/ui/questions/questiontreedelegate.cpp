#include "ui/questions/questiontreedelegate.h"

#include "ui/common/imagelists.h"
#include "ui/common/ownerdrawnrows.h"

#include "core/platform/textrules.h"
#include "core/questions/questiontreemodel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTreeView>

namespace {

constexpr int RightMargin = 20;
constexpr int IconStep = 19;

int levelOf(const QModelIndex &index)
{
    const QVariant level = index.data(QuestionTreeModel::LevelRole);
    if (level.isValid())
        return level.toInt();
    int depth = 0;
    for (QModelIndex at = index.parent(); at.isValid(); at = at.parent())
        ++depth;
    return depth;
}

}

QFont QuestionTreeDelegate::rowFont()
{
    QFont font(QStringLiteral("Verdana"), 10);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QSize QuestionTreeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QVariant height = index.data(QuestionTreeModel::RowHeightRole);
    // Rows take the view's width and cut their lines to it, so they ask for no width of their own.
    return QSize(0, height.isValid() ? height.toInt() : LineStep);
}

void QuestionTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int level = levelOf(index);
    const int rowLeft = OwnerDrawnRows::rowLeft(option, level);
    const int rowRight = option.rect.x() + option.rect.width(); // one past the last column of the row
    const int rowTop = option.rect.y();
    const int rowBottom = rowTop + option.rect.height();
    const QRect row(QPoint(rowLeft, rowTop), QPoint(rowRight - 1, rowBottom - 1));
    const int kind = index.data(QuestionTreeModel::KindRole).toInt();

    painter->save();
    // Whatever a row holds, it never draws over its neighbours.
    painter->setClipRect(row, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setFont(rowFont());
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal
                                                                                   : QPalette::Disabled;
    const QColor ink = option.palette.color(group, QPalette::Text);
    painter->setPen(ink);

    int left = rowLeft + 25 + 20 * qBound(0, level, 2);
    const int right = rowRight - RightMargin;
    int top = rowTop + (kind == RQuestionTreeRow::Question ? 7 : 5);

    if (kind == RQuestionTreeRow::Question) {
        const QPixmap type = ImageLists::imQTypes(index.data(QuestionTreeModel::TypeIconRole).toInt());
        if (!type.isNull())
            painter->drawPixmap(left, top + 1, type);
        left += IconStep;
    }
    if (kind == RQuestionTreeRow::Question || kind == RQuestionTreeRow::Answer) {
        const bool male = index.data(QuestionTreeModel::MaleMarkRole).toBool();
        if (male)
            painter->drawPixmap(left, top, ImageLists::imQIcons(0));
        if (index.data(QuestionTreeModel::FemaleMarkRole).toBool()) {
            if (male)
                left += IconStep;
            painter->drawPixmap(left, top, ImageLists::imQIcons(1));
        }
        left += kind == RQuestionTreeRow::Question ? 21 : 20;
    }

    // Each line of the row's texts goes LineStep below the one before it, a line break inside a
    // text included; the row is as high as all of them (the model says so).
    const QStringList texts = index.data(QuestionTreeModel::LinesRole).toStringList();
    const QFontMetrics metrics(painter->font());
    const int width = right - left;
    int y = top;
    for (const QString &text : texts) {
        if (width <= 0)
            break;
        for (const QString &line : TextRules::lines(text)) {
            if (y >= rowBottom)
                break;
            painter->drawText(QRect(left, y, width, LineStep), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              metrics.elidedText(line, Qt::ElideRight, width));
            y += LineStep;
        }
    }

    // Deeper rows keep the expand buttons of their parents outside the frame.
    if (OwnerDrawnRows::isCurrent(option, index))
        OwnerDrawnRows::drawFrame(painter, OwnerDrawnRows::frameOf(level, row), ink);
    painter->restore();
}
