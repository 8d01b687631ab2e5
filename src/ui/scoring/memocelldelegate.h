#pragma once

#include <QStyledItemDelegate>

// Cells of a long text: wrapped, and as tall as a few lines of it, whatever the text holds.
class MemoCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MemoCellDelegate(int lines, QObject *parent = nullptr);

    int lines() const { return m_lines; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_lines;
};
