#pragma once

#include <QStyledItemDelegate>

// Paints a row of a group's question tree from what the model says about it: the type icon and
// the marks of the male and female texts, then the row's lines one under the other, each cut at
// the right. The row the commands act on (the view's current row) gets a dotted rounded frame.
// Nothing shows the selection: the frame is the one mark of the row in hand.
class QuestionTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Vertical distance between two lines of a row.
    static constexpr int LineStep = 16;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The font rows are measured and drawn with.
    static QFont rowFont();
};
