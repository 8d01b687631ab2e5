#pragma once

#include <QTreeView>

// The comparison tree of a target (vstComp). Nodes are painted by ComparisonTreeDelegate; the
// view shows no selection colour, no header and no tree lines, only the expand buttons, also of
// top-level nodes. A node's height follows the view's width.
class ComparisonTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ComparisonTreeView(QWidget *parent = nullptr);

signals:
    // A double click on a node.
    void editRequested();
    // The context menu is asked for, by the mouse or by the keyboard, at this global point.
    void menuRequested(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void hideSelectionColour();
    void updateWholeRow(const QModelIndex &index);

    int m_measuredWidth = -1;
};
