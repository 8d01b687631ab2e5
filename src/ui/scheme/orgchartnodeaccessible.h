#pragma once

#include <QAccessible>
#include <QPersistentModelIndex>
#include <QPointer>

class OrgChartAccessible;
class OrgChartView;

// One org chart node as assistive technology sees it: a tree item named by the node's drawn
// text, selectable (selecting makes it the chart's current node) and, when it has children,
// expandable. It follows its node through model changes and turns invalid when the node goes.
class OrgChartNodeAccessible : public QAccessibleInterface,
                               public QAccessibleTableCellInterface,
                               public QAccessibleActionInterface
{
public:
    OrgChartNodeAccessible(OrgChartView *view, const QModelIndex &index);

    QModelIndex index() const { return m_index; }
    // The node's text as one line: the drawn line breaks read as spaces.
    static QString spokenText(const QModelIndex &index);

    // QAccessibleInterface
    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface *table() const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    OrgChartAccessible *tree() const;
    bool isCurrent() const;
    bool isExpandable() const;
    void makeCurrent();

    QPointer<OrgChartView> m_view;
    QPersistentModelIndex m_index;
};
