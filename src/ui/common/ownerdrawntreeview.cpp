#include "ui/common/ownerdrawntreeview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOption>

OwnerDrawnTreeView::OwnerDrawnTreeView(ExpandButton button, QWidget *parent)
    : QTreeView(parent), m_button(button)
{
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(false);
    setIndentation(20);
    setAnimated(false);
    setAllColumnsShowFocus(false);
    setSortingEnabled(false);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows take the view's width and keep their text inside it: nothing lies beyond it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    hideSelectionColour();

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT editRequested();
    });
}

void OwnerDrawnTreeView::hideSelectionColour()
{
    // The selection is never painted: the current row's frame is the only mark. A transparent
    // highlight keeps every other colour following the application's palette, light or dark.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Highlight, Qt::transparent);
    setPalette(colours);
}

void OwnerDrawnTreeView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Highlight) != QColor(Qt::transparent))
        hideSelectionColour();
}

void OwnerDrawnTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu opens by the current row rather than wherever the mouse is:
        // under it, or for tall rows under their first line.
        const QRect current = visualRect(currentIndex());
        const int below = m_button == ExpandButton::AtTop ? current.top() + qMin(current.height(), 20) : current.bottom();
        const QPoint local = current.isValid() ? QPoint(current.left(), below)
                                               : QPoint(viewport()->width() / 4, viewport()->height() / 4);
        at = viewport()->mapToGlobal(local);
    }
    Q_EMIT menuRequested(at);
    event->accept();
}

void OwnerDrawnTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // Only the row's own expand button, in the last slot of its indentation: no lines to its
    // parent or siblings, and no selection colour under it.
    if (!model() || !model()->hasChildren(index))
        return;
    QStyleOption button;
    button.initFrom(this);
    const int slot = indentation();
    const int height = m_button == ExpandButton::AtTop ? qMin(rect.height(), 20) : rect.height();
    button.rect = QRect(isRightToLeft() ? rect.left() : rect.right() - slot + 1, rect.top(), slot, height);
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    button.state |= QStyle::State_Children;
    if (isExpanded(index))
        button.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &button, painter, this);
}

void OwnerDrawnTreeView::updateWholeRow(const QModelIndex &index)
{
    const QRect item = visualRect(index);
    if (item.isValid())
        viewport()->update(QRect(0, item.top(), viewport()->width(), item.height()));
}

void OwnerDrawnTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // The current row's frame reaches into the row's indentation: both rows are repainted across
    // the whole width, whatever part of them the tree itself refreshes.
    updateWholeRow(previous);
    updateWholeRow(current);
}

void OwnerDrawnTreeView::showModel(QAbstractItemModel *model, QItemSelectionModel *selection)
{
    setModel(model);
    if (!selection || selection == selectionModel())
        return;
    // The view moves the given cursor (its owner's focused row) instead of the one it made.
    QItemSelectionModel *made = selectionModel();
    setSelectionModel(selection);
    if (made && made->parent() == this)
        delete made;
}
