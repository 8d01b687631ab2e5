#include "ui/questions/questiontreeview.h"

#include "ui/questions/questiontreedelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

QuestionTreeView::QuestionTreeView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("vdtQEditor"));
    setAccessibleName(QStringLiteral("Вопросы группы"));
    setItemDelegate(new QuestionTreeDelegate(this));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(false);
    setIndentation(20);
    setAnimated(false);
    setAllColumnsShowFocus(false);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows take the view's width and cut their lines at its right edge: nothing lies beyond it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    hideSelectionColour();

    // Any double click on a row edits the row in hand; the tree itself opens or closes it.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT editRequested();
    });
}

void QuestionTreeView::hideSelectionColour()
{
    // The selection is never painted: the current row's frame is the only mark. A transparent
    // highlight keeps every other colour following the application's palette, light or dark.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Highlight, Qt::transparent);
    setPalette(colours);
}

void QuestionTreeView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Highlight) != QColor(Qt::transparent))
        hideSelectionColour();
}

QuestionTreeView::Command QuestionTreeView::commandOf(const QKeyEvent *event)
{
    // The keypad sends the same keys with its own modifier; it changes nothing here.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier)
            return Command::AddWithoutType;
        if (modifiers == Qt::ControlModifier)
            return Command::Nest;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (modifiers == Qt::NoModifier)
            return Command::Edit;
        break;
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier)
            return Command::Delete;
        break;
    case Qt::Key_Up:
        if (modifiers == (Qt::AltModifier | Qt::ShiftModifier))
            return Command::MoveUp;
        break;
    case Qt::Key_Down:
        if (modifiers == (Qt::AltModifier | Qt::ShiftModifier))
            return Command::MoveDown;
        break;
    default:
        break;
    }
    return Command::None;
}

bool QuestionTreeView::event(QEvent *event)
{
    // The commands' keys belong to the tree while it has the keyboard, whatever shortcuts the
    // window around it may hold.
    if (event->type() == QEvent::ShortcutOverride && commandOf(static_cast<QKeyEvent *>(event)) != Command::None) {
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void QuestionTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (commandOf(event)) {
    case Command::None:
        QTreeView::keyPressEvent(event);
        return;
    case Command::AddWithoutType:
        Q_EMIT addWithoutTypeRequested();
        break;
    case Command::Nest:
        Q_EMIT nestRequested();
        break;
    case Command::Edit:
        Q_EMIT editRequested();
        break;
    case Command::Delete:
        Q_EMIT deleteRequested();
        break;
    case Command::MoveUp:
        Q_EMIT moveRequested(true);
        break;
    case Command::MoveDown:
        Q_EMIT moveRequested(false);
        break;
    }
    event->accept();
}

void QuestionTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu opens by the current row rather than wherever the mouse is.
        const QRect current = visualRect(currentIndex());
        const QPoint local = current.isValid() ? QPoint(current.left(), current.bottom())
                                               : QPoint(viewport()->width() / 4, viewport()->height() / 4);
        at = viewport()->mapToGlobal(local);
    }
    Q_EMIT menuRequested(at);
    event->accept();
}

void QuestionTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // Only the row's own expand button, in the last slot of its indentation: no lines to its
    // parent or siblings, and no selection colour under it.
    if (!model() || !model()->hasChildren(index))
        return;
    QStyleOption button;
    button.initFrom(this);
    const int slot = indentation();
    button.rect = QRect(isRightToLeft() ? rect.left() : rect.right() - slot + 1, rect.top(), slot, rect.height());
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    button.state |= QStyle::State_Children;
    if (isExpanded(index))
        button.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &button, painter, this);
}

void QuestionTreeView::updateWholeRow(const QModelIndex &index)
{
    const QRect item = visualRect(index);
    if (item.isValid())
        viewport()->update(QRect(0, item.top(), viewport()->width(), item.height()));
}

void QuestionTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // The current row's frame reaches into the row's indentation: both rows are repainted across
    // the whole width, whatever part of them the tree itself refreshes.
    updateWholeRow(previous);
    updateWholeRow(current);
}
