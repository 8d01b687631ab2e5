#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints the question picker's rows: a row of the marked community on light green, any other
// row on white, and selected or focused rows the way the style paints them.
class CommSearchDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor markedColour() { return QColor(206, 255, 206); }

    // The colour a row is filled with in this state; invalid when the style paints it (selected
    // or focused rows).
    QColor rowBackground(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
