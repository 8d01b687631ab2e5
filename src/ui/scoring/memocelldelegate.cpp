#include "ui/scoring/memocelldelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

MemoCellDelegate::MemoCellDelegate(int lines, QObject *parent)
    : QStyledItemDelegate(parent), m_lines(lines)
{
}

void MemoCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem wrapped(option);
    // Wrapped and cut at the cell's bottom rather than elided into one line.
    wrapped.features |= QStyleOptionViewItem::WrapText;
    wrapped.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    QStyledItemDelegate::paint(painter, wrapped, index);
}

QSize MemoCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A cell with no value at all (a group's row) stays one line high.
    if (!index.data().isValid())
        return size;
    // The cell's margins as a one-line cell has them, and room for the lines.
    QStyleOptionViewItem oneLine(option);
    initStyleOption(&oneLine, index);
    oneLine.text = QStringLiteral("X");
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margins = style->sizeFromContents(QStyle::CT_ItemViewItem, &oneLine, QSize(), widget).height()
                        - oneLine.fontMetrics.height();
    size.setHeight(margins + m_lines * oneLine.fontMetrics.lineSpacing());
    return size;
}
