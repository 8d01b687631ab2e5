#include "ui/scoring/comparisontreeview.h"

#include "ui/scoring/comparisontreedelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOption>

ComparisonTreeView::ComparisonTreeView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("vstComp"));
    setAccessibleName(QStringLiteral("Сравнение"));
    setItemDelegate(new ComparisonTreeDelegate(this));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    // A double click edits; it does not open or close a group besides.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setIndentation(20);
    setAnimated(false);
    setAllColumnsShowFocus(false);
    setSortingEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Nodes wrap their text in the view's width: nothing lies beyond it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    hideSelectionColour();

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT editRequested();
    });
}

void ComparisonTreeView::hideSelectionColour()
{
    // The selection is never painted: the current node's frame is the only mark. A transparent
    // highlight keeps every other colour following the application's palette, light or dark.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Highlight, Qt::transparent);
    setPalette(colours);
}

void ComparisonTreeView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Highlight) != QColor(Qt::transparent))
        hideSelectionColour();
}

void ComparisonTreeView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // A node's height is its text wrapped in the viewport's width: another width, other heights.
    if (viewport()->width() != m_measuredWidth) {
        m_measuredWidth = viewport()->width();
        scheduleDelayedItemsLayout();
    }
}

void ComparisonTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu opens by the current node rather than wherever the mouse is.
        const QRect current = visualRect(currentIndex());
        const QPoint local = current.isValid() ? QPoint(current.left(), current.top() + qMin(current.height(), 20))
                                               : QPoint(viewport()->width() / 4, viewport()->height() / 4);
        at = viewport()->mapToGlobal(local);
    }
    Q_EMIT menuRequested(at);
    event->accept();
}

void ComparisonTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // Only the node's own expand button, in the last slot of its indentation: no lines to its
    // parent or siblings, and no selection colour under it.
    if (!model() || !model()->hasChildren(index))
        return;
    QStyleOption button;
    button.initFrom(this);
    const int slot = indentation();
    button.rect = QRect(isRightToLeft() ? rect.left() : rect.right() - slot + 1, rect.top(), slot, qMin(rect.height(), 20));
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    button.state |= QStyle::State_Children;
    if (isExpanded(index))
        button.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &button, painter, this);
}

void ComparisonTreeView::updateWholeRow(const QModelIndex &index)
{
    const QRect item = visualRect(index);
    if (item.isValid())
        viewport()->update(QRect(0, item.top(), viewport()->width(), item.height()));
}

void ComparisonTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // A new condition becomes the current node: its group opens to show it.
    if (current.isValid())
        scrollTo(current);
    // The frame reaches into the node's indentation: both nodes are repainted across the whole
    // width, whatever part of them the tree itself refreshes.
    updateWholeRow(previous);
    updateWholeRow(current);
}
