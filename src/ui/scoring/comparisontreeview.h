#pragma once

#include "ui/common/ownerdrawntreeview.h"

// The comparison tree of a target (vstComp). Nodes are painted by ComparisonTreeDelegate; the
// view is an OwnerDrawnTreeView (expand buttons also on top-level nodes). A node's height
// follows the view's width.
class ComparisonTreeView : public OwnerDrawnTreeView
{
    Q_OBJECT
public:
    explicit ComparisonTreeView(QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_measuredWidth = -1;
};
