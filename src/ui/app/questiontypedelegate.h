#pragma once

#include <QStyledItemDelegate>

// Draws a question type code with its icon in front of it; unknown codes without one.
class QuestionTypeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
