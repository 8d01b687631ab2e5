#include "ui/scheme/orgchartview.h"

#include "core/scheme/chartmodel.h"
#include "core/scheme/nodeidentity.h"
#include "ui/scheme/orgchartaccessible.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

constexpr qreal Margin = 8;
constexpr int DefaultWidth = 130;
// A node shows a few lines at most; laying out more of a huge caption or name on every paint
// would be wasted work, the rest is cut away anyway.
constexpr qsizetype MaxDrawnChars = 1024;
constexpr int ScrollMargin = 20;
// Below the last line of text, inside the border: what a node of the least height leaves.
constexpr int TextBottomSpace = 3;

// The text rectangle of a node's box: inside the one-pixel border, with the drawing rule's own
// extra pixel on the left.
QRectF textRectOf(const QRectF &box)
{
    return box.adjusted(2, 1, -1, -1);
}

// Text wrapped the way a node wraps it, paragraphs at line breaks, up to a limit of lines.
struct WrappedText
{
    QStringList lines;
    QList<qsizetype> starts; // where each line starts in the text
    bool more = false;       // lines were left over beyond the limit
};

WrappedText wrap(const QString &text, const QFont &font, qreal width, int limit)
{
    WrappedText out;
    if (limit <= 0) {
        out.more = !text.isEmpty();
        return out;
    }
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // Word boundaries first; a word wider than the node still breaks instead of running out.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype from = 0;
    for (;;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QString paragraph = text.mid(from, end - from);
        if (paragraph.isEmpty()) {
            if (out.lines.size() == limit) {
                out.more = true;
                return out;
            }
            out.lines << QString();
            out.starts << from;
        } else {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                if (out.lines.size() == limit) {
                    out.more = true;
                    break;
                }
                out.lines << paragraph.mid(line.textStart(), line.textLength());
                out.starts << from + line.textStart();
            }
            layout.endLayout();
            if (out.more)
                return out;
        }
        if (end >= text.size())
            return out;
        from = end + 1;
    }
}

// The first `room` lines of wrapped text; when more were left, the last one shown ends in an
// ellipsis standing for the rest.
QStringList fitted(const QString &text, const WrappedText &wrapped, int room, const QFont &font, qreal width)
{
    if (room <= 0)
        return {};
    if (!wrapped.more && wrapped.lines.size() <= room)
        return wrapped.lines;
    QStringList lines = wrapped.lines.mid(0, room - 1);
    QString rest = text.mid(wrapped.starts.at(room - 1));
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    return lines;
}

// The lines a node shows of its text in at most `room` lines of that width. The text is a caption,
// a line break and a name (what follows the last line break; a text without one is all caption).
// The name comes first: it gets the lines it needs, leaving the caption one at least; the caption
// takes what is left.
QStringList nodeLines(const QString &text, const QFont &font, qreal width, int room)
{
    room = qMax(room, 1);
    const qsizetype nameBreak = text.lastIndexOf(QLatin1Char('\n'));
    const QString caption = (nameBreak < 0 ? text : text.left(nameBreak)).left(MaxDrawnChars);
    const QString name = nameBreak < 0 ? QString() : text.mid(nameBreak + 1).left(MaxDrawnChars);

    const WrappedText nameWrapped = wrap(name, font, width, room);
    const int nameNeeds = int(nameWrapped.lines.size()) + (nameWrapped.more ? 1 : 0);
    const int nameRoom = qMin(nameNeeds, nameBreak >= 0 && room > 1 ? room - 1 : room);
    const int captionRoom = room - nameRoom;
    const WrappedText captionWrapped = wrap(caption, font, width, captionRoom);

    return fitted(caption, captionWrapped, captionRoom, font, width)
           + fitted(name, nameWrapped, nameRoom, font, width);
}

// A node's height for its text: the lines it needs up to the most a node shows, and never less
// than the least height.
qreal nodeHeight(const QString &identity, const QFont &font, qreal width)
{
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    const QRectF text = textRectOf(QRectF(0, 0, width, OrgChartView::NodeHeight));
    const auto lines = nodeLines(OrgChartView::displayText(identity), font, text.width(), OrgChartView::MaxNodeLines);
    const qreal needed = lines.size() * lineSpacing + (OrgChartView::NodeHeight - text.height()) + TextBottomSpace;
    return qMax(OrgChartView::NodeHeight, needed);
}

// Where a horizontal connector meets a node: its middle, on a pixel's centre.
qreal middleOf(qreal top, qreal height)
{
    return top + std::floor(height / 2) + 0.5;
}

} // namespace

namespace orgchart_detail {

class NodeItem final : public QGraphicsItem
{
public:
    NodeItem(const QModelIndex &index, const QString &identity, qreal width, qreal height, bool hasChildren,
             bool expanded)
        : m_index(index), m_identity(identity), m_width(width), m_height(height), m_hasChildren(hasChildren),
          m_expanded(expanded)
    {
    }

    int type() const override { return OrgChartView::NodeItemType; }

    QModelIndex index() const { return m_index; }
    bool hasChildren() const { return m_hasChildren; }

    QRectF box() const { return QRectF(0, 0, m_width, m_height); }
    // Sits on the right edge, sharing the node's border line, so that it never covers text.
    QRectF button() const
    {
        return QRectF(m_width - 1, (m_height - OrgChartView::ButtonSize) / 2, OrgChartView::ButtonSize,
                      OrgChartView::ButtonSize);
    }

    void setCurrent(bool current)
    {
        if (m_current != current) {
            m_current = current;
            update();
        }
    }

    QRectF boundingRect() const override
    {
        const QRectF r = m_hasChildren ? box().united(button()) : box();
        return r.adjusted(-0.5, -0.5, 0.5, 0.5);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QPalette pal = scene() ? scene()->palette() : QPalette();
        const QFont font = scene() ? scene()->font() : QFont();

        const QRectF frame = box().adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(pal.color(QPalette::Dark), 1));
        painter->setBrush(m_current ? pal.highlight() : pal.base());
        painter->drawRect(frame);

        painter->setFont(font);
        painter->setPen(pal.color(m_current ? QPalette::HighlightedText : QPalette::Text));
        // Inside the border line; the extra pixel on the left is the drawing rule's own.
        OrgChartView::dxChartDrawNode(painter, box().adjusted(1, 1, -1, -1), m_identity);

        if (m_hasChildren)
            paintButton(painter, pal);
    }

private:
    void paintButton(QPainter *painter, const QPalette &pal) const
    {
        const QRectF b = button().adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(pal.color(QPalette::Dark), 1));
        painter->setBrush(pal.base());
        painter->drawRect(b);
        painter->setPen(QPen(pal.color(QPalette::Text), 1));
        const QPointF c = b.center();
        const qreal arm = OrgChartView::ButtonSize / 2 - 3;
        painter->drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        if (!m_expanded)
            painter->drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

    QModelIndex m_index; // valid for as long as the item lives: structural changes drop the scene first
    QString m_identity;
    qreal m_width;
    qreal m_height;
    bool m_hasChildren;
    bool m_expanded;
    bool m_current = false;
};

} // namespace orgchart_detail

using orgchart_detail::NodeItem;

struct OrgChartView::LayoutState
{
    qreal nextTop = Margin;
    qreal right = Margin;
    QPainterPath connectors;
};

OrgChartView::OrgChartView(QWidget *parent)
    : QGraphicsView(parent)
{
    OrgChartAccessible::install();
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);

    QFont chartFont(QStringLiteral("MS Sans Serif"));
    chartFont.setPixelSize(11);
    setFont(chartFont);
    scene()->setFont(font());

    // Model signals come in bursts (a rebuilt chart adds every node one by one): one rebuild
    // per turn of the event loop covers them all.
    m_relayout.setSingleShot(true);
    m_relayout.setInterval(0);
    connect(&m_relayout, &QTimer::timeout, this, [this] { ensureLayout(); });
}

OrgChartView::~OrgChartView()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
}

void OrgChartView::setModel(ChartModel *model, QItemSelectionModel *selection)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    dropItems();
    m_model = model;
    m_selection = selection;
    m_modelBusy = 0;
    m_structureChanged = true;

    if (model) {
        using M = QAbstractItemModel;
        m_connections << connect(model, &M::modelAboutToBeReset, this, &OrgChartView::modelAboutToChange)
                      << connect(model, &M::rowsAboutToBeInserted, this, &OrgChartView::modelAboutToChange)
                      << connect(model, &M::rowsAboutToBeRemoved, this, &OrgChartView::modelAboutToChange)
                      << connect(model, &M::rowsAboutToBeMoved, this, &OrgChartView::modelAboutToChange)
                      << connect(model, &M::layoutAboutToBeChanged, this, &OrgChartView::modelAboutToChange)
                      << connect(model, &M::modelReset, this, &OrgChartView::modelChanged)
                      << connect(model, &M::rowsInserted, this, &OrgChartView::modelChanged)
                      << connect(model, &M::rowsRemoved, this, &OrgChartView::modelChanged)
                      << connect(model, &M::rowsMoved, this, &OrgChartView::modelChanged)
                      << connect(model, &M::layoutChanged, this, &OrgChartView::modelChanged)
                      << connect(model, &M::dataChanged, this, &OrgChartView::markDirty)
                      << connect(model, &M::dataChanged, this,
                                 [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles) {
                                     if (!m_structureChanged)
                                         OrgChartAccessible::announceNames(this, topLeft, bottomRight, roles);
                                 })
                      << connect(model, &ChartModel::expandedChanged, this,
                                 [this](const QModelIndex &index) {
                                     if (!m_structureChanged)
                                         OrgChartAccessible::announceExpansion(this, index);
                                 })
                      << connect(model, &QObject::destroyed, this, [this] {
                             dropItems();
                             m_modelBusy = 0;
                             m_structureChanged = false;
                             m_currentUnannounced = false;
                             OrgChartAccessible::announceReset(this);
                         });
    }
    if (selection) {
        m_connections << connect(selection, &QItemSelectionModel::currentChanged, this, &OrgChartView::currentChanged);
    }
    layoutNow();
}

void OrgChartView::modelAboutToChange()
{
    // Indexes held by the items may dangle once the change is through.
    ++m_modelBusy;
    m_structureChanged = true;
    dropItems();
    markDirty();
}

void OrgChartView::modelChanged()
{
    if (m_modelBusy > 0)
        --m_modelBusy;
    markDirty();
}

void OrgChartView::markDirty()
{
    m_dirty = true;
    if (!m_relayout.isActive())
        m_relayout.start();
}

void OrgChartView::ensureLayout() const
{
    if (m_dirty && m_modelBusy == 0)
        const_cast<OrgChartView *>(this)->layoutNow();
}

void OrgChartView::layoutNow()
{
    if (m_modelBusy > 0)
        return;
    m_relayout.stop();
    m_dirty = false;
    rebuild();
    if (m_structureChanged) {
        m_structureChanged = false;
        OrgChartAccessible::announceReset(this);
        if (m_currentUnannounced) {
            m_currentUnannounced = false;
            if (m_selection)
                OrgChartAccessible::announceCurrent(this, m_selection->currentIndex(), QModelIndex());
        }
    }
}

void OrgChartView::dropItems()
{
    m_currentItem = nullptr;
    if (m_items.isEmpty() && !m_connectors)
        return;
    m_items.clear();
    m_connectors = nullptr;
    scene()->clear();
}

void OrgChartView::rebuild()
{
    dropItems();
    if (!m_model) {
        scene()->setSceneRect(QRectF());
        return;
    }

    LayoutState state;
    const int roots = m_model->rowCount();
    for (int row = 0; row < roots; ++row)
        place(m_model->index(row, 0), Margin, state);

    m_connectors = scene()->addPath(state.connectors, QPen(palette().color(QPalette::Dark), 1));
    m_connectors->setZValue(-1);
    const qreal bottom = roots > 0 ? state.nextTop - RowGap : state.nextTop;
    scene()->setSceneRect(QRectF(0, 0, state.right + Margin, bottom + Margin));

    if (m_selection) {
        m_currentItem = itemOf(m_selection->currentIndex());
        if (m_currentItem)
            m_currentItem->setCurrent(true);
    }
    if (m_scrollPending) {
        m_scrollPending = false;
        if (m_currentItem)
            ensureVisible(m_currentItem->index());
    }
}

// Children start on their parent's row and each subtree takes the rows below the previous
// one, so expanding or collapsing a node never moves the node itself, only what follows it.
// A node taller than its children's column keeps the room of its own height.
NodeItem *OrgChartView::place(const QModelIndex &index, qreal x, LayoutState &state)
{
    int width = index.data(ChartModel::WidthRole).toInt();
    if (width <= 0)
        width = DefaultWidth;
    const int rows = m_model->rowCount(index);
    const bool expanded = rows > 0 && index.data(ChartModel::ExpandedRole).toBool();
    const QString identity = index.data(ChartModel::IdentityRole).toString();
    const qreal height = nodeHeight(identity, font(), width);

    auto *item = new NodeItem(index, identity, width, height, rows > 0, expanded);
    const qreal top = state.nextTop;
    item->setPos(x, top);
    scene()->addItem(item);
    m_items.insert(index, item);
    state.right = qMax(state.right, x + width + (rows > 0 ? ButtonSize : 0));

    const qreal belowNode = top + height + RowGap;
    if (!expanded) {
        state.nextTop = belowNode;
        return item;
    }

    const qreal buttonEnd = x + width - 1 + ButtonSize;
    const qreal childX = x + width + ColumnGap;
    const qreal busX = std::floor((buttonEnd + childX) / 2) + 0.5;
    const qreal parentMid = middleOf(top, height);
    state.connectors.moveTo(buttonEnd, parentMid);
    state.connectors.lineTo(busX, parentMid);
    qreal lastMid = parentMid;
    for (int row = 0; row < rows; ++row) {
        const NodeItem *child = place(m_model->index(row, 0, index), childX, state);
        lastMid = middleOf(child->y(), child->box().height());
        state.connectors.moveTo(busX, lastMid);
        state.connectors.lineTo(childX, lastMid);
    }
    state.connectors.moveTo(busX, parentMid);
    state.connectors.lineTo(busX, lastMid);
    state.nextTop = qMax(state.nextTop, belowNode);
    return item;
}

NodeItem *OrgChartView::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? m_items.value(index) : nullptr;
}

QRectF OrgChartView::nodeRect(const QModelIndex &index) const
{
    ensureLayout();
    const NodeItem *item = itemOf(index);
    return item ? item->mapRectToScene(item->box()) : QRectF();
}

void OrgChartView::ensureVisible(const QModelIndex &index)
{
    ensureLayout();
    if (const NodeItem *item = itemOf(index))
        QGraphicsView::ensureVisible(item->sceneBoundingRect(), ScrollMargin, ScrollMargin);
}

QPoint OrgChartView::viewPointOf(const QModelIndex &index)
{
    ensureVisible(index);
    const NodeItem *item = itemOf(index);
    return item ? mapFromScene(item->mapToScene(item->box().center())) : QPoint();
}

QRect OrgChartView::expandButtonRect(const QModelIndex &index)
{
    ensureVisible(index);
    const NodeItem *item = itemOf(index);
    if (!item || !item->hasChildren())
        return QRect();
    return mapFromScene(item->mapRectToScene(item->button())).boundingRect();
}

QString OrgChartView::displayText(const QString &identity)
{
    QString text = NodeIdentity::ParseNodeIdentity(NodeIdentity::Text, identity);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void OrgChartView::dxChartDrawNode(QPainter *painter, const QRectF &rect, const QString &identity)
{
    const QRectF textRect = rect.adjusted(1, 0, 0, 0);
    const int lineSpacing = painter->fontMetrics().lineSpacing();
    // Only whole lines: half a line peeking out at the bottom reads as garbage.
    const int room = lineSpacing > 0 ? qMax(1, int(textRect.height() / lineSpacing)) : 1;
    const QStringList lines = nodeLines(displayText(identity), painter->font(), textRect.width(), room);
    QRectF clip = textRect;
    if (lineSpacing > 0 && textRect.height() >= lineSpacing)
        clip.setHeight(room * lineSpacing);

    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF line(textRect.left(), textRect.top() + i * lineSpacing, textRect.width(), lineSpacing);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines.at(i));
    }
    painter->restore();
}

OrgChartView::Hit OrgChartView::hitAt(const QPoint &viewportPos)
{
    ensureLayout();
    const QPointF scenePos = mapToScene(viewportPos);
    const auto found = scene()->items(scenePos);
    for (QGraphicsItem *candidate : found) {
        if (candidate->type() != NodeItemType)
            continue;
        auto *item = static_cast<NodeItem *>(candidate);
        const QPointF local = item->mapFromScene(scenePos);
        if (item->hasChildren() && item->button().contains(local))
            return {item, true};
        if (item->box().contains(local))
            return {item, false};
    }
    return {};
}

void OrgChartView::select(const QModelIndex &index)
{
    if (m_selection && index.isValid())
        m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
}

void OrgChartView::selectByMouse(const QModelIndex &index)
{
    // The node is under the pointer already; scrolling now would pull it away from a
    // double-click's second press.
    m_selectingByMouse = true;
    select(index);
    m_selectingByMouse = false;
}

void OrgChartView::toggle(const QModelIndex &index)
{
    if (m_model)
        m_model->setExpanded(index, !m_model->isExpanded(index));
}

void OrgChartView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_structureChanged)
        m_currentUnannounced = true;
    else
        OrgChartAccessible::announceCurrent(this, current, previous);

    if (m_dirty) {
        // The rebuild highlights whatever is current then.
        if (!m_selectingByMouse && current.isValid())
            m_scrollPending = true;
        return;
    }
    if (m_currentItem)
        m_currentItem->setCurrent(false);
    m_currentItem = itemOf(current);
    if (m_currentItem)
        m_currentItem->setCurrent(true);
    if (!m_selectingByMouse && current.isValid())
        ensureVisible(current);
}

void OrgChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    event->accept();
    const Hit hit = hitAt(event->position().toPoint());
    if (!hit.item)
        return;
    const QModelIndex index = hit.item->index();
    if (event->button() == Qt::LeftButton) {
        if (hit.onButton)
            toggle(index);
        else
            selectByMouse(index);
        return;
    }
    // The menu acts on the selected node, so the node under the pointer becomes it first.
    selectByMouse(index);
    emit contextMenuRequested(event->globalPosition().toPoint());
}

void OrgChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    if (!hit.item)
        return;
    if (hit.onButton) {
        // The second press of a quick double-click on the button is one more click on it.
        toggle(hit.item->index());
        return;
    }
    // Whoever follows the selection may rebuild the model before the signal goes out.
    const QPersistentModelIndex index(hit.item->index());
    selectByMouse(index);
    if (index.isValid())
        emit nodeDoubleClicked(index);
}

void OrgChartView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool handled = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                         || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!handled || !m_model || !m_selection) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();

    // Whoever follows the expansion may rebuild the model under our feet.
    const QPersistentModelIndex current(m_selection->currentIndex());
    if (!current.isValid() || current.model() != m_model) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            select(m_model->index(0, 0));
        return;
    }

    switch (key) {
    case Qt::Key_Left:
        select(current.parent());
        break;
    case Qt::Key_Right:
        if (m_model->rowCount(current) > 0) {
            m_model->setExpanded(current, true);
            if (current.isValid())
                select(m_model->index(0, 0, current));
        }
        break;
    case Qt::Key_Up:
        select(m_model->index(current.row() - 1, 0, current.parent()));
        break;
    case Qt::Key_Down:
        select(m_model->index(current.row() + 1, 0, current.parent()));
        break;
    default:
        emit nodeDoubleClicked(current);
        break;
    }
}

void OrgChartView::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's menu goes out on the right button's press; only the menu key is left.
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard || !m_selection)
        return;
    const QModelIndex current = m_selection->currentIndex();
    const QPoint at = viewPointOf(current);
    if (itemOf(current))
        emit contextMenuRequested(viewport()->mapToGlobal(at));
}

void OrgChartView::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QGraphicsView::paintEvent(event);
}

void OrgChartView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && scene())
        scene()->setFont(font());
    QGraphicsView::changeEvent(event);
}

void OrgChartView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    OrgChartAccessible::announceFocus(this);
}
