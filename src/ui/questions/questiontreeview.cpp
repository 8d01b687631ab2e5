#include "ui/questions/questiontreeview.h"

#include "ui/questions/questiontreedelegate.h"

#include <QKeyEvent>

QuestionTreeView::QuestionTreeView(QWidget *parent)
    : OwnerDrawnTreeView(ExpandButton::Centred, parent)
{
    setObjectName(QStringLiteral("vdtQEditor"));
    setAccessibleName(QStringLiteral("Вопросы группы"));
    setItemDelegate(new QuestionTreeDelegate(this));
    // A double click edits the row in hand, and the tree itself opens or closes it.
    setExpandsOnDoubleClick(true);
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

