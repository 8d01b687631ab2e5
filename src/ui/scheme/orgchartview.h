#pragma once

#include "core/scheme/chartmodel.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHash>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QPointer>
#include <QTimer>

class QGraphicsPathItem;

namespace orgchart_detail {
class NodeItem;
}

// The scheme's org chart, laid out sideways: roots on the left, the children of an expanded
// node in a column to its right, every subtree stacked below the previous one. The chart keeps
// no state of its own beyond the scene: the model says what exists and what is expanded, the
// selection model's current index is the selected node.
class OrgChartView : public QGraphicsView
{
    Q_OBJECT
public:
    // Type of the scene items that stand for nodes (one per visible node).
    enum { NodeItemType = QGraphicsItem::UserType + 41 };

    // Geometry of the chart, in scene pixels. A node is as tall as its wrapped text, but never
    // less than NodeHeight (three lines) and never more than MaxNodeLines lines.
    static constexpr qreal NodeHeight = 44;
    static constexpr int MaxNodeLines = 6;
    static constexpr qreal ButtonSize = 11;
    static constexpr qreal ColumnGap = 40;
    static constexpr qreal RowGap = 10;

    explicit OrgChartView(QWidget *parent = nullptr);
    ~OrgChartView() override;

    // Both stay owned by the caller; the view follows them until they are replaced or destroyed.
    void setModel(ChartModel *model, QItemSelectionModel *selection);
    ChartModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }

    // Rebuilds the scene at once instead of waiting for the event loop.
    void layoutNow();

    // Scene rectangle of a visible node; a null rectangle when the node is hidden or unknown.
    QRectF nodeRect(const QModelIndex &index) const;
    // Scrolls to the node and gives its centre in viewport coordinates; QPoint() when hidden.
    QPoint viewPointOf(const QModelIndex &index);
    // Scrolls to the node and gives its expand button in viewport coordinates; a null
    // rectangle when the node is hidden or has no children.
    QRect expandButtonRect(const QModelIndex &index);
    using QGraphicsView::ensureVisible;
    void ensureVisible(const QModelIndex &index);

    // The text a node shows for its identity: the text part, with every CR LF (or lone CR)
    // as a single line break.
    static QString displayText(const QString &identity);
    // Draws the text part of identity into rect with its left edge moved one pixel right,
    // wrapped at word boundaries, in as many whole lines as rect holds, with the painter's font
    // and pen. The text is a caption, a line break and a name: when the lines run out, the
    // caption is cut short with an ellipsis and the name keeps its lines.
    static void dxChartDrawNode(QPainter *painter, const QRectF &rect, const QString &identity);

signals:
    void contextMenuRequested(const QPoint &globalPos);
    void nodeDoubleClicked(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Hit
    {
        orgchart_detail::NodeItem *item = nullptr;
        bool onButton = false;
    };

    void modelAboutToChange();
    void modelChanged();
    void markDirty();
    void ensureLayout() const;
    void dropItems();
    void rebuild();
    struct LayoutState;
    orgchart_detail::NodeItem *place(const QModelIndex &index, qreal x, LayoutState &state);
    Hit hitAt(const QPoint &viewportPos);
    orgchart_detail::NodeItem *itemOf(const QModelIndex &index) const;
    void selectByMouse(const QModelIndex &index);
    void select(const QModelIndex &index);
    void toggle(const QModelIndex &index);
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);

    QPointer<ChartModel> m_model;
    QPointer<QItemSelectionModel> m_selection;
    QList<QMetaObject::Connection> m_connections;
    QHash<QModelIndex, orgchart_detail::NodeItem *> m_items;
    QGraphicsPathItem *m_connectors = nullptr;
    orgchart_detail::NodeItem *m_currentItem = nullptr;
    QTimer m_relayout;
    int m_modelBusy = 0;           // inside a begin/end pair of the model: indexes in flux
    bool m_dirty = false;
    bool m_scrollPending = false;  // the current node changed while the scene was stale
    bool m_selectingByMouse = false;
    // Nodes came or went since the last layout; assistive technology hears of it with the layout,
    // once per burst, and of a current node chosen meanwhile only after that.
    bool m_structureChanged = false;
    bool m_currentUnannounced = false;
};
