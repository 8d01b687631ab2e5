/*
 * Presents the shown nodes of an OrgChartView to assistive technology as a flat one-column table
 * and sends the matching events. Queries rest on two lazy caches, the list of shown rows and the
 * registered node items, and follow() first ties both to the view's present model. Model signals
 * mark the caches stale, and the next query rebuilds the rows. The static announce functions
 * return early when nobody listens and use rowOf() to turn an index into the child number an event
 * carries.
 */
#include "ui/scheme/orgchartaccessible.h"

#include "core/scheme/chartmodel.h"
#include "ui/scheme/orgchartnodeaccessible.h"
#include "ui/scheme/orgchartview.h"

#include <QItemSelectionModel>

namespace {

// One observer for the whole process, shared by all charts; setting another replaces it.
OrgChartAccessible::EventObserver s_observer = nullptr;

QAccessibleInterface *makeChartInterface(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<OrgChartView *>(object))
        return new OrgChartAccessible(view);
    // Null tells Qt to try its other factories, so other widgets keep their usual interface.
    return nullptr;
}

// Building events means walking the model; skip it when nobody would receive them.
bool listening()
{
    return s_observer || QAccessible::isActive();
}

} // namespace

OrgChartAccessible::OrgChartAccessible(OrgChartView *view)
    : QAccessibleWidget(view, QAccessible::Tree)
{
}

OrgChartAccessible::~OrgChartAccessible()
{
    // The connections capture this object but have the view as their context, so they would
    // outlive the object and call into it if they were not cut here.
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    // The node items are registered with Qt's own cache and would not go away with this object.
    dropNodes();
}

void OrgChartAccessible::install()
{
    // A local static is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(makeChartInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void OrgChartAccessible::setEventObserver(EventObserver observer)
{
    s_observer = observer;
}

OrgChartView *OrgChartAccessible::view() const
{
    // Gives null when the view is gone or already destroyed down to its base class, so callers
    // check the result.
    return qobject_cast<OrgChartView *>(object());
}

OrgChartAccessible *OrgChartAccessible::of(OrgChartView *view)
{
    // Qt creates the interface on the first query. The cast gives null if the view got a different
    // one, as when install() has not run.
    return dynamic_cast<OrgChartAccessible *>(QAccessible::queryAccessibleInterface(view));
}

void OrgChartAccessible::send(QAccessibleEvent *event)
{
    // The observer is called first, and synchronously. The events sent here live on the caller's
    // stack, so it must not keep the pointer.
    if (s_observer)
        s_observer(event);
    QAccessible::updateAccessibility(event);
}

void OrgChartAccessible::announceCurrent(OrgChartView *view, const QModelIndex &current, const QModelIndex &previous)
{
    if (!listening())
        return;
    const OrgChartAccessible *tree = of(view);
    if (!tree)
        return;
    // -1 means there is no old row to report: the node is the same, the index is invalid, or the
    // node is no longer shown.
    const int was = previous != current ? tree->rowOf(previous) : -1;
    if (was >= 0) {
        // A state change event names the flags that changed, not their new values; the reader asks
        // the item for those.
        QAccessible::State left;
        left.selected = true;
        left.focused = true;
        QAccessibleStateChangeEvent event(view, left);
        event.setChild(was);
        send(&event);
    }
    const int now = tree->rowOf(current);
    if (now < 0)
        return;
    QAccessibleEvent selection(view, QAccessible::Selection);
    selection.setChild(now);
    send(&selection);
    // Only the focused widget's item may take the reader's focus; the chart follows the scheme
    // tree's selection while the user works there.
    if (view->hasFocus()) {
        QAccessibleEvent focus(view, QAccessible::Focus);
        focus.setChild(now);
        send(&focus);
    }
}

// The view must already have the focus when this is called, otherwise nothing is sent.
void OrgChartAccessible::announceFocus(OrgChartView *view)
{
    if (!listening() || !view->hasFocus())
        return;
    const OrgChartAccessible *tree = of(view);
    const int row = tree ? tree->currentRow() : -1;
    if (row < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(row);
    send(&focus);
}

void OrgChartAccessible::announceExpansion(OrgChartView *view, const QModelIndex &index)
{
    if (!listening())
        return;
    const OrgChartAccessible *tree = of(view);
    const ChartModel *model = view->model();
    if (!tree || !model || index.model() != model || model->rowCount(index) == 0)
        return; // no button, nothing changes on screen
    // The row list may date from before the toggle. The node's own row is the same either way,
    // because its children come after it.
    tree->invalidate();
    const int row = tree->rowOf(index);
    if (row < 0)
        return; // hidden under a collapsed node
    // Counted from the model rather than the row list, so a collapse, whose rows have already left
    // the list, gets the same number as the expansion did.
    const int below = tree->shownBelow(index);
    // Read as the new state, so the model must be toggled before this call.
    const bool expanded = model->isExpanded(index);
    if (below > 0) {
        QAccessibleTableModelChangeEvent rowsEvent(view, expanded ? QAccessibleTableModelChangeEvent::RowsInserted
                                                                  : QAccessibleTableModelChangeEvent::RowsRemoved);
        // With the node in row 4 and three rows below it, the event covers rows 5 to 7.
        rowsEvent.setFirstRow(row + 1);
        rowsEvent.setLastRow(row + below);
        rowsEvent.setFirstColumn(0);
        rowsEvent.setLastColumn(0);
        send(&rowsEvent);
    }
    QAccessible::State changed;
    // Both flags are named because a toggle changes both.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent stateEvent(view, changed);
    stateEvent.setChild(row);
    send(&stateEvent);
}

void OrgChartAccessible::announceNames(OrgChartView *view, const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QList<int> &roles)
{
    if (!listening() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    // An empty role list is Qt's way of saying that any role may have changed, so it passes.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
        return;
    const OrgChartAccessible *tree = of(view);
    if (!tree)
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        // The row cache is built from column 0, so the lookup uses that column whichever columns
        // changed. Hidden nodes give -1 and are skipped.
        const int row = tree->rowOf(topLeft.sibling(r, 0));
        if (row < 0)
            continue;
        QAccessibleEvent event(view, QAccessible::NameChanged);
        event.setChild(row);
        send(&event);
    }
}

void OrgChartAccessible::announceReset(OrgChartView *view)
{
    if (!listening())
        return;
    // The caches are marked stale before the event goes out, so a reader that answers it with
    // queries gets the new rows.
    if (const OrgChartAccessible *tree = of(view))
        tree->invalidate();
    QAccessibleTableModelChangeEvent event(view, QAccessibleTableModelChangeEvent::ModelReset);
    send(&event);
}

// Ties the caches to the view's present model. It returns at once when the model is unchanged,
// which lets each query start with it.
void OrgChartAccessible::follow() const
{
    OrgChartView *v = view();
    ChartModel *model = v ? v->model() : nullptr;
    // The pointer alone could be a new model at a dead one's address.
    if (model == m_followed && (!model || m_followedAlive))
        return;

    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    // The old items point into the former model, so they go before the new one is recorded.
    dropNodes();
    m_rowsStale = true;
    m_followed = model;
    m_followedAlive = model;
    if (!model)
        return;

    // Indexes held in the caches dangle from the first signal of a change on; the items' own
    // persistent indexes are right again once it is through.
    const auto inFlux = [this] {
        m_rowsStale = true;
        m_nodesStale = true;
    };
    const auto through = [this] {
        // Marked a second time because a query made during the change may have rebuilt the caches
        // from the old state.
        m_rowsStale = true;
        m_nodesStale = true;
        refreshNodes();
    };
    using M = QAbstractItemModel;
    // The first five signals open a change and the next five close it. dataChanged affects only
    // the row list, since the nodes stay the same. With the view as context, Qt also drops the
    // connections when the view dies.
    m_connections << QObject::connect(model, &M::modelAboutToBeReset, v, inFlux)
                  << QObject::connect(model, &M::rowsAboutToBeInserted, v, inFlux)
                  << QObject::connect(model, &M::rowsAboutToBeRemoved, v, inFlux)
                  << QObject::connect(model, &M::rowsAboutToBeMoved, v, inFlux)
                  << QObject::connect(model, &M::layoutAboutToBeChanged, v, inFlux)
                  << QObject::connect(model, &M::modelReset, v, through)
                  << QObject::connect(model, &M::rowsInserted, v, through)
                  << QObject::connect(model, &M::rowsRemoved, v, through)
                  << QObject::connect(model, &M::rowsMoved, v, through)
                  << QObject::connect(model, &M::layoutChanged, v, through)
                  << QObject::connect(model, &M::dataChanged, v, [this] { m_rowsStale = true; });
}

void OrgChartAccessible::invalidate() const
{
    // Comes first so that the marks below apply to the present model's caches.
    follow();
    m_rowsStale = true;
    m_nodesStale = true;
    refreshNodes();
}

void OrgChartAccessible::dropNodes() const
{
    for (const QAccessible::Id id : std::as_const(m_nodeIds)) {
        // Ids whose interface is already gone are skipped.
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    }
    m_nodeIds.clear();
    m_nodeOf.clear();
    m_nodesStale = false;
}

// Items of nodes that are gone go at once, so that nobody is handed one again.
void OrgChartAccessible::refreshNodes() const
{
    if (!m_nodesStale)
        return;
    m_nodesStale = false;
    // The map is keyed by plain indexes, which a change can shift, so it is rebuilt from the index
    // each item reports. A node that moved keeps its item and id under a new key.
    m_nodeOf.clear();
    QList<QAccessible::Id> kept;
    for (const QAccessible::Id id : std::as_const(m_nodeIds)) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
        if (!iface)
            continue;
        // The cast holds because nodeFor() registers only OrgChartNodeAccessible objects under
        // these ids.
        const QModelIndex index = static_cast<OrgChartNodeAccessible *>(iface)->index();
        if (!index.isValid() || index.model() != m_followed) {
            QAccessible::deleteAccessibleInterface(id);
            continue;
        }
        kept << id;
        m_nodeOf.insert(index, id);
    }
    m_nodeIds = kept;
}

QList<QModelIndex> OrgChartAccessible::rows() const
{
    follow();
    if (m_rowsStale) {
        m_rowsStale = false;
        m_rows.clear();
        m_rowOf.clear();
        if (m_followed)
            collectRows(QModelIndex());
    }
    // A copy: what the caller does with a row may lay the chart out and refresh the cache.
    return m_rows;
}

// Parents before their children, as the chart stacks them top to bottom.
void OrgChartAccessible::collectRows(const QModelIndex &parent) const
{
    const int count = m_followed->rowCount(parent);
    for (int r = 0; r < count; ++r) {
        const QModelIndex index = m_followed->index(r, 0, parent);
        // The size before the append is the node's row, so the map and the list must be filled
        // together. An expanded A with children B and C, followed by D, gives rows 0 to 3 for A,
        // B, C and D.
        m_rowOf.insert(index, int(m_rows.size()));
        m_rows.append(index);
        if (m_followed->isExpanded(index))
            collectRows(index);
    }
}

// What an expanded node shows below itself, whether it is expanded now or not.
int OrgChartAccessible::shownBelow(const QModelIndex &index) const
{
    // Two children, one of them expanded over three leaves, give 2 + 3 = 5. m_followed must be
    // set, which announceExpansion() ensures through invalidate().
    const int count = m_followed->rowCount(index);
    int shown = count;
    for (int r = 0; r < count; ++r) {
        const QModelIndex child = m_followed->index(r, 0, index);
        if (m_followed->isExpanded(child))
            shown += shownBelow(child);
    }
    return shown;
}

int OrgChartAccessible::rowOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // Called to bring m_rowOf up to date; the returned list is not needed.
    rows();
    return m_rowOf.value(index, -1);
}

// -1 when there is no selection model, no current node, or the current node is hidden.
int OrgChartAccessible::currentRow() const
{
    const OrgChartView *v = view();
    const QItemSelectionModel *selection = v ? v->selectionModel() : nullptr;
    return selection ? rowOf(selection->currentIndex()) : -1;
}

OrgChartNodeAccessible *OrgChartAccessible::nodeFor(const QModelIndex &index) const
{
    follow();
    if (!index.isValid() || !m_followed || index.model() != m_followed)
        return nullptr;
    // Stale keys must go before the lookup, or an index could find the item of a node that used to
    // stand there.
    refreshNodes();
    const auto known = m_nodeOf.constFind(index);
    if (known != m_nodeOf.constEnd()) {
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(known.value()))
            return static_cast<OrgChartNodeAccessible *>(iface);
    }
    auto *node = new OrgChartNodeAccessible(view(), index);
    // Registration hands the item to Qt's cache and gives it an id. Later calls return the same
    // item, so a client sees one lasting object per node.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(node);
    m_nodeIds << id;
    m_nodeOf.insert(index, id);
    return node;
}

int OrgChartAccessible::childCount() const
{
    return int(rows().size());
}

QAccessibleInterface *OrgChartAccessible::child(int index) const
{
    const QList<QModelIndex> shown = rows();
    return index >= 0 && index < shown.size() ? nodeFor(shown.at(index)) : nullptr;
}

int OrgChartAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *node = dynamic_cast<const OrgChartNodeAccessible *>(child);
    return node ? rowOf(node->index()) : -1;
}

// Tries the shown nodes in row order and takes the first whose rectangle holds the point, creating
// items along the way as needed.
QAccessibleInterface *OrgChartAccessible::childAt(int x, int y) const
{
    const QList<QModelIndex> shown = rows();
    for (const QModelIndex &index : shown) {
        OrgChartNodeAccessible *node = nodeFor(index);
        if (node && node->rect().contains(x, y))
            return node;
    }
    return nullptr;
}

QAccessibleInterface *OrgChartAccessible::focusChild() const
{
    const OrgChartView *v = view();
    if (!v || !v->hasFocus())
        return nullptr;
    // A current row of -1 needs no check, because child() answers null for it.
    return child(currentRow());
}

QString OrgChartAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const OrgChartView *v = view();
        // A name set on the view wins over the fixed one.
        if (v && !v->accessibleName().isEmpty())
            return v->accessibleName();
        return QStringLiteral("Схема");
    }
    return QAccessibleWidget::text(t);
}

void *OrgChartAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    // The explicit cast above is needed because the table interface is a second base class, and
    // its address differs from that of the first.
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface *OrgChartAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *OrgChartAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *OrgChartAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int OrgChartAccessible::selectedCellCount() const
{
    return currentRow() >= 0 ? 1 : 0;
}

QList<QAccessibleInterface *> OrgChartAccessible::selectedCells() const
{
    QAccessibleInterface *current = child(currentRow());
    return current ? QList<QAccessibleInterface *>{current} : QList<QAccessibleInterface *>{};
}

QString OrgChartAccessible::columnDescription(int) const
{
    return QString();
}

QString OrgChartAccessible::rowDescription(int) const
{
    return QString();
}

int OrgChartAccessible::selectedColumnCount() const
{
    return 0;
}

int OrgChartAccessible::selectedRowCount() const
{
    // Rows are one cell wide, so the two counts are equal.
    return selectedCellCount();
}

int OrgChartAccessible::columnCount() const
{
    return 1;
}

int OrgChartAccessible::rowCount() const
{
    return childCount();
}

QList<int> OrgChartAccessible::selectedColumns() const
{
    return {};
}

QList<int> OrgChartAccessible::selectedRows() const
{
    const int row = currentRow();
    return row >= 0 ? QList<int>{row} : QList<int>{};
}

bool OrgChartAccessible::isColumnSelected(int) const
{
    return false;
}

bool OrgChartAccessible::isRowSelected(int row) const
{
    // Without the first test, row -1 would count as selected whenever there is no current row.
    return row >= 0 && row == currentRow();
}

bool OrgChartAccessible::selectRow(int row)
{
    QAccessibleInterface *node = child(row);
    if (!node)
        return false;
    // The row is chosen through the item's own press action. The result says that the press was
    // made, not that the selection changed.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool OrgChartAccessible::selectColumn(int)
{
    return false;
}

// The chart always has its one selected node once one was chosen, as on screen.
bool OrgChartAccessible::unselectRow(int)
{
    return false;
}

bool OrgChartAccessible::unselectColumn(int)
{
    return false;
}

// Qt calls this for table change events passing through updateAccessibility(), so send() can lead
// back here. The event's range is ignored because the row list is rebuilt whole.
void OrgChartAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    invalidate();
}
