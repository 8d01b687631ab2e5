#pragma once

#include <QStyledItemDelegate>

// Gives each scheme tree row its picture: a closed or open folder for a motivation, a target
// for a target, none for groups and questions.
class SchemeTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
