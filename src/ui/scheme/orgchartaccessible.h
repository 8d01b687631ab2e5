#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>

class ChartModel;
class OrgChartNodeAccessible;
class OrgChartView;

// What assistive technology sees of the org chart: a tree whose items are the nodes a sighted
// user can see (every node whose ancestors are all expanded), in the order the chart stacks
// them, one item per row of a one-column table, the way an item view's tree is read. The items
// follow the view's model and selection model; nothing of the chart's own drawing is involved.
class OrgChartAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit OrgChartAccessible(OrgChartView *view);
    ~OrgChartAccessible() override;

    // Makes every OrgChartView answer with this interface; once per process is enough.
    static void install();

    // Every event the chart sends also goes here while set, even where the platform has no
    // accessibility bridge (an offscreen run); null to stop.
    using EventObserver = void (*)(QAccessibleEvent *event);
    static void setEventObserver(EventObserver observer);

    // What the view tells whoever listens. Nothing is built when nobody does.
    static void announceCurrent(OrgChartView *view, const QModelIndex &current, const QModelIndex &previous);
    static void announceFocus(OrgChartView *view);
    static void announceExpansion(OrgChartView *view, const QModelIndex &index);
    static void announceNames(OrgChartView *view, const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles);
    static void announceReset(OrgChartView *view);

    // The row of a shown node; -1 when it is hidden under a collapsed node or not in the model.
    int rowOf(const QModelIndex &index) const;
    // The item standing for a node, shown or not; null for an invalid index.
    OrgChartNodeAccessible *nodeFor(const QModelIndex &index) const;

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    OrgChartView *view() const;
    static OrgChartAccessible *of(OrgChartView *view);
    static void send(QAccessibleEvent *event);

    void follow() const;
    void invalidate() const;
    void dropNodes() const;
    void refreshNodes() const;
    QList<QModelIndex> rows() const;
    void collectRows(const QModelIndex &parent) const;
    int currentRow() const;
    int shownBelow(const QModelIndex &index) const;

    // The caches follow the model directly, so they hold whether or not anyone sends events.
    mutable const ChartModel *m_followed = nullptr;
    mutable QPointer<ChartModel> m_followedAlive;
    mutable QList<QMetaObject::Connection> m_connections;
    mutable bool m_rowsStale = true;
    mutable QList<QModelIndex> m_rows;
    mutable QHash<QModelIndex, int> m_rowOf;
    mutable bool m_nodesStale = false;
    mutable QList<QAccessible::Id> m_nodeIds;
    mutable QHash<QModelIndex, QAccessible::Id> m_nodeOf;
};
