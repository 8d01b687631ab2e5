/*
 * Presents one chart node to assistive technology by asking the live view and model on each call;
 * only a guarded view pointer and a persistent index are stored. Methods that read the node check
 * isValid() first, because the helpers isCurrent() and isExpandable() use the view unchecked. The
 * chart's own interface, found through tree(), serves as parent and table and supplies the window
 * and row. Actions change the selection model or the chart model, and the view follows through its
 * own signal handlers.
 */
#include "ui/scheme/orgchartnodeaccessible.h"

#include "core/scheme/chartmodel.h"
#include "ui/scheme/orgchartaccessible.h"
#include "ui/scheme/orgchartview.h"

#include <QItemSelectionModel>

OrgChartNodeAccessible::OrgChartNodeAccessible(OrgChartView *view, const QModelIndex &index)
    : m_view(view), m_index(index)
{
}

QString OrgChartNodeAccessible::spokenText(const QModelIndex &index)
{
    // displayText() has already turned "\r\n" and "\r" into "\n", so a text of "A\r\nB" reads "A
    // B", with one space.
    QString text = OrgChartView::displayText(index.data(ChartModel::IdentityRole).toString());
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool OrgChartNodeAccessible::isValid() const
{
    // The pointer clears when the view dies and the index when its row goes; the comparison
    // catches a view that was given another model. True also means m_view->model() is not null,
    // which isExpandable() and state() rely on.
    return m_view && m_index.isValid() && m_index.model() == m_view->model();
}

QObject *OrgChartNodeAccessible::object() const
{
    return nullptr;
}

QWindow *OrgChartNodeAccessible::window() const
{
    const OrgChartAccessible *t = tree();
    return t ? t->window() : nullptr;
}

QAccessibleInterface *OrgChartNodeAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface *OrgChartNodeAccessible::parent() const
{
    // Every node names the chart as its parent, whatever its depth, which is why childCount() is 0
    // even for a node with children in the model.
    return tree();
}

QAccessibleInterface *OrgChartNodeAccessible::child(int) const
{
    return nullptr;
}

int OrgChartNodeAccessible::childCount() const
{
    return 0;
}

int OrgChartNodeAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QString OrgChartNodeAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && isValid())
        return spokenText(m_index);
    return QString();
}

void OrgChartNodeAccessible::setText(QAccessible::Text, const QString &)
{
}

QRect OrgChartNodeAccessible::rect() const
{
    if (!isValid())
        return QRect();
    // nodeRect() runs a pending layout first and gives a null rectangle for a node without a box,
    // such as one under a collapsed parent.
    const QRectF inScene = m_view->nodeRect(m_index);
    if (inScene.isNull())
        return QRect();
    // The chart is never scaled: the box keeps its size on the screen.
    return QRect(m_view->viewport()->mapToGlobal(m_view->mapFromScene(inScene.topLeft())), inScene.size().toSize());
}

QAccessible::Role OrgChartNodeAccessible::role() const
{
    return QAccessible::TreeItem;
}

QAccessible::State OrgChartNodeAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    // The chart's one selected node is the selection model's current index.
    const bool current = isCurrent();
    s.selected = current;
    // In a chart without keyboard focus the current node is selected but not focused.
    s.focused = current && m_view->hasFocus();
    if (isExpandable()) {
        const bool expanded = m_view->model()->isExpanded(m_index);
        s.expandable = true;
        s.expanded = expanded;
        s.collapsed = !expanded;
    }
    if (!m_view->isVisible() || rowIndex() < 0) {
        s.invisible = true;
        s.offscreen = true;
    } else {
        const QWidget *port = m_view->viewport();
        // Both rectangles are in screen coordinates; a node that is only partly in view does not
        // count as offscreen.
        if (!rect().intersects(QRect(port->mapToGlobal(QPoint(0, 0)), port->size())))
            s.offscreen = true;
    }
    return s;
}

void *OrgChartNodeAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Each base class sits at its own address within the object, so the cast must come before the
    // conversion to void *.
    if (t == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool OrgChartNodeAccessible::isSelected() const
{
    return isValid() && isCurrent();
}

QList<QAccessibleInterface *> OrgChartNodeAccessible::columnHeaderCells() const
{
    return {};
}

QList<QAccessibleInterface *> OrgChartNodeAccessible::rowHeaderCells() const
{
    return {};
}

int OrgChartNodeAccessible::columnIndex() const
{
    return 0;
}

int OrgChartNodeAccessible::rowIndex() const
{
    const OrgChartAccessible *t = tree();
    return t && isValid() ? t->rowOf(m_index) : -1;
}

int OrgChartNodeAccessible::columnExtent() const
{
    return 1;
}

int OrgChartNodeAccessible::rowExtent() const
{
    return 1;
}

QAccessibleInterface *OrgChartNodeAccessible::table() const
{
    return tree();
}

QStringList OrgChartNodeAccessible::actionNames() const
{
    if (!isValid())
        return {};
    QStringList names{pressAction(), setFocusAction()};
    if (isExpandable())
        names << toggleAction();
    return names;
}

void OrgChartNodeAccessible::doAction(const QString &actionName)
{
    if (!isValid())
        return;
    // Whoever follows the selection or the expansion may rebuild the model and so drop this
    // item: each action touches nothing of it once its last step is taken.
    if (actionName == pressAction()) {
        makeCurrent();
    } else if (actionName == setFocusAction()) {
        // Focus comes first because makeCurrent() may drop this item, and m_view with it.
        m_view->setFocus(Qt::OtherFocusReason);
        makeCurrent();
    } else if (actionName == toggleAction() && isExpandable()) {
        // As the expand button does: the node keeps its place and the selection stays.
        ChartModel *model = m_view->model();
        const QModelIndex index = m_index;
        model->setExpanded(index, !model->isExpanded(index));
    }
}

QStringList OrgChartNodeAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

OrgChartAccessible *OrgChartNodeAccessible::tree() const
{
    return m_view ? dynamic_cast<OrgChartAccessible *>(QAccessible::queryAccessibleInterface(m_view.data())) : nullptr;
}

bool OrgChartNodeAccessible::isCurrent() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    return selection && selection->currentIndex() == m_index;
}

bool OrgChartNodeAccessible::isExpandable() const
{
    // Counts model rows, not drawn boxes, so a collapsed node still qualifies.
    return m_view->model()->rowCount(m_index) > 0;
}

// As a click on the node does.
void OrgChartNodeAccessible::makeCurrent()
{
    if (QItemSelectionModel *selection = m_view->selectionModel()) {
        const QModelIndex index = m_index;
        // The selection model is handed to the view separately from the chart model, so it may
        // belong to another one; an index that has become invalid fails this test too.
        if (selection->model() == index.model())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
    }
}
