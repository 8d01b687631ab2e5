/*
 * Paints a cell that has an edit value as a white field with the type's icon and code, and leaves
 * a cell without one to the standard drawing.
 */
#include "ui/app/questiontypedelegate.h"

#include "ui/common/imagelists.h"

#include "core/questions/questiontypes.h"

#include <QPainter>

void QuestionTypeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString code = value.toString();
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    const QPixmap icon = ImageLists::imQTypes(QuestionTypes::questionTypeIcon(code));
    if (!icon.isNull())
        painter->drawPixmap(r.left(), r.top() + 2, icon);
    painter->setPen((option.state & QStyle::State_HasFocus) ? QColor(Qt::black) : option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    // The text starts 20 pixels in with or without an icon, so codes line up: a cell starting at
    // 100 has its text at 120.
    painter->drawText(QRect(r.left() + 20, r.top() + 2, r.width() - 20, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, code);
    painter->restore();
}
