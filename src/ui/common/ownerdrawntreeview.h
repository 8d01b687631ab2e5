#pragma once

#include <QTreeView>

// A tree whose rows a delegate paints in full, as the question tree and the comparison tree are:
// no header, no selection colour (the delegate frames the current row instead), no tree lines,
// only each row's own expand button; whole rows selected, nothing dragged, rows of their own
// heights. A double click on a row asks for it to be edited; the context menu, by the mouse or by
// the keyboard, is asked for at a point next to the current row.
class OwnerDrawnTreeView : public QTreeView
{
    Q_OBJECT
public:
    // Where a row's expand button stands, and the keyboard's menu opens: centred on the row and
    // under it, or by the row's first 20 pixels (for rows tall enough that a centred button would
    // float beside their middle).
    enum class ExpandButton { Centred, AtTop };

    OwnerDrawnTreeView(ExpandButton button, QWidget *parent = nullptr);

    // Shows the model with the given selection as the view's own: its current index is the row
    // the commands act on.
    void showModel(QAbstractItemModel *model, QItemSelectionModel *selection);

signals:
    void editRequested();
    void menuRequested(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    void hideSelectionColour();
    void updateWholeRow(const QModelIndex &index);

    ExpandButton m_button;
};
