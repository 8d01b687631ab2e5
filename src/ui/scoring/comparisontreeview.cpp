#include "ui/scoring/comparisontreeview.h"

#include "ui/scoring/comparisontreedelegate.h"


ComparisonTreeView::ComparisonTreeView(QWidget *parent)
    : OwnerDrawnTreeView(ExpandButton::AtTop, parent)
{
    setObjectName(QStringLiteral("vstComp"));
    setAccessibleName(QStringLiteral("Сравнение"));
    setItemDelegate(new ComparisonTreeDelegate(this));
    // A double click edits; it does not open or close a group besides.
    setExpandsOnDoubleClick(false);
}

void ComparisonTreeView::resizeEvent(QResizeEvent *event)
{
    OwnerDrawnTreeView::resizeEvent(event);
    // A node's height is its text wrapped in the viewport's width: another width, other heights.
    if (viewport()->width() != m_measuredWidth) {
        m_measuredWidth = viewport()->width();
        scheduleDelayedItemsLayout();
    }
}

void ComparisonTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    OwnerDrawnTreeView::currentChanged(current, previous);
    // A new condition becomes the current node: its group opens to show it.
    if (current.isValid())
        scrollTo(current);
}
