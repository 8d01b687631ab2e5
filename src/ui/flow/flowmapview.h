#pragma once

#include <QGraphicsView>

// The view of the branching map: dragging pans, Ctrl with the wheel (or the window's buttons)
// zooms about the pointer, and a double click on a group's box asks for that group.
class FlowMapView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit FlowMapView(QWidget *parent = nullptr);

    // Multiplies the scale by factor, kept within sensible bounds.
    void zoomBy(double factor);
    // The whole map in the viewport (never enlarged past its natural size).
    void fitWhole();
    // The whole map when it is readable so, otherwise its top (where the test begins) at its
    // own size: a fitted large map is a grey sliver.
    void showOpening();
    double zoom() const;

signals:
    // A double click on the box of that node of the drawn graph.
    void nodeActivated(int node);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
