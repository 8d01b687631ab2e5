#pragma once

#include <QStyledItemDelegate>

// Paints a node of the comparison tree: its text, word-wrapped in the width the tree leaves it,
// and, on the node the commands act on (the view's current node) alone, a dotted rounded frame.
// A node is as high as its wrapped text; the height follows the tree's width.
class ComparisonTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The font nodes are measured and drawn with.
    static QFont nodeFont();
    // The height of a node's text wrapped into the given width of the tree's viewport.
    static int heightFor(const QString &text, int viewportWidth);
};
