/*
 * Handles zooming, fitting and double clicks for the map. The view's transform is the one record
 * of the zoom, so buttons, wheel and fitting all read and change the same value.
 */
#include "ui/flow/flowmapview.h"

#include "ui/flow/flowmapscene.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SmallestZoom = 0.02;
constexpr double LargestZoom = 8.0;

}

FlowMapView::FlowMapView(QWidget *parent)
    : QGraphicsView(parent)
{
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(Qt::white);
}

double FlowMapView::zoom() const
{
    // Scaling here is equal on both axes and nothing rotates the view, so one matrix entry is the
    // whole zoom.
    return transform().m11();
}

void FlowMapView::zoomBy(double factor)
{
    // The target is limited first and the step worked out from it: at zoom 6 a factor of 1.5 would
    // give 9, so the view is scaled by 8/6.
    const double target = std::clamp(zoom() * factor, SmallestZoom, LargestZoom);
    scale(target / zoom(), target / zoom());
}

void FlowMapView::fitWhole()
{
    if (!scene())
        return;
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
    if (zoom() > 1.0)
        setTransform(QTransform());
    else if (zoom() < SmallestZoom)
        setTransform(QTransform::fromScale(SmallestZoom, SmallestZoom));
}

void FlowMapView::showOpening()
{
    fitWhole();
    constexpr double ReadableZoom = 0.5;
    if (!scene() || zoom() >= ReadableZoom)
        return;
    setTransform(QTransform());
    const QRectF whole = scene()->sceneRect();
    // At natural size one scene unit is one pixel, so centring half a viewport below the top puts
    // the map's top edge at the viewport's.
    centerOn(whole.center().x(), whole.top() + viewport()->height() / 2.0);
}

void FlowMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int node = FlowMapScene::nodeOf(itemAt(event->position().toPoint()));
    if (node >= 0) {
        emit nodeActivated(node);
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void FlowMapView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One usual wheel notch is 120, which gives about 1.2; turning back gives the inverse.
        zoomBy(std::pow(1.0015, event->angleDelta().y()));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}
