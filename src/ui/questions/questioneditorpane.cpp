/*
 * Lays a toolbar over the question tree, adds a popup menu, and turns clicks, menu choices and the
 * tree's keys into the pane's own signals. A QAction or a tree signal fires, the pane emits its
 * counterpart, and the listener does the work. Where the toolbar and the menu share an action,
 * changing it, for instance disabling it, shows in both.
 */
#include "ui/questions/questioneditorpane.h"

#include "ui/questions/questiontreeview.h"
#include "ui/scheme/reusekeys.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QuestionEditorPane::QuestionEditorPane(QWidget *parent)
    : QWidget(parent), m_toolBar(new QToolBar(this)), m_view(new QuestionTreeView(this)), m_menu(new QMenu(this))
{
    m_toolBar->setObjectName(QStringLiteral("AdvToolBar4"));
    m_toolBar->setAccessibleName(QStringLiteral("Панель инструментов вопросов"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu->setObjectName(QStringLiteral("ppQEditor"));
    m_menu->setAccessibleName(QStringLiteral("Команды вопросов"));

    // The buttons and the menu items share their actions, so both reach the same command.
    QAction *add = command(QStringLiteral("btnQAdd"), QStringLiteral("Добавить"));
    QAction *nest = command(QStringLiteral("btnQNest"), QStringLiteral("Вложить"));
    QAction *edit = command(QStringLiteral("btnQEdit"), QStringLiteral("Править"));
    QAction *remove = command(QStringLiteral("btnQDelete"), QStringLiteral("Удалить"));
    QAction *up = command(QStringLiteral("btnUp"), QStringLiteral("Вверх"));
    QAction *down = command(QStringLiteral("btnDown"), QStringLiteral("Вниз"));
    // Has a menu item but no button; up and down are the reverse.
    QAction *addList = command(QStringLiteral("mnuQAddList"), QStringLiteral("Добавить List"));

    m_toolBar->addActions({add, nest, edit, remove});
    m_toolBar->addSeparator();
    m_toolBar->addActions({up, down});
    // The buttons are stops of the Tab key between the group's properties and the tree, and each
    // answers to the name of its command.
    for (QAction *action : m_toolBar->actions()) {
        // The separator's widget is no QToolButton, so the cast skips it.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
            button->setObjectName(action->objectName());
            // QToolBar gives its buttons no focus. TabFocus lets Tab reach them, while a mouse
            // click leaves the focus where it was, such as in the tree.
            button->setFocusPolicy(Qt::TabFocus);
        }
    }

    m_menu->addActions({add, nest, edit});
    m_menu->addSeparator();
    m_menu->addAction(addList);
    m_menu->addSeparator();
    QAction *answerLines = command(QStringLiteral("mnuQAddAnswerLines"), QStringLiteral("Добавить ответы списком…"));
    QAction *saveSet = command(QStringLiteral("mnuQSaveAnswerSet"), QStringLiteral("Сохранить как набор ответов…"));
    QAction *applySet = command(QStringLiteral("mnuQApplyAnswerSet"), QStringLiteral("Применить набор ответов…"));
    m_menu->addActions({answerLines, saveSet, applySet});
    m_menu->addSeparator();
    m_menu->addAction(remove);
    m_reuseKeys = new ReuseKeys(m_view, m_menu, QStringLiteral("vdtQEditor"));
    connect(answerLines, &QAction::triggered, this, &QuestionEditorPane::addAnswerLinesRequested);
    connect(saveSet, &QAction::triggered, this, &QuestionEditorPane::saveAnswerSetRequested);
    connect(applySet, &QAction::triggered, this, &QuestionEditorPane::applyAnswerSetRequested);

    connect(add, &QAction::triggered, this, &QuestionEditorPane::addRequested);
    connect(nest, &QAction::triggered, this, &QuestionEditorPane::nestRequested);
    connect(edit, &QAction::triggered, this, &QuestionEditorPane::editRequested);
    connect(remove, &QAction::triggered, this, &QuestionEditorPane::deleteRequested);
    connect(addList, &QAction::triggered, this, &QuestionEditorPane::addListRequested);
    // A direct connection would compile but pass on triggered's checked flag, false for these
    // uncheckable actions, so both commands would ask for down.
    connect(up, &QAction::triggered, this, [this] { Q_EMIT moveRequested(true); });
    connect(down, &QAction::triggered, this, [this] { Q_EMIT moveRequested(false); });

    // The tree's signals bypass the actions, so disabling an action does not stop the matching
    // key. Insert asks for a question without a type, whereas the add button emits addRequested.
    connect(m_view, &QuestionTreeView::addWithoutTypeRequested, this, &QuestionEditorPane::addWithoutTypeRequested);
    connect(m_view, &QuestionTreeView::nestRequested, this, &QuestionEditorPane::nestRequested);
    connect(m_view, &QuestionTreeView::editRequested, this, &QuestionEditorPane::editRequested);
    connect(m_view, &QuestionTreeView::deleteRequested, this, &QuestionEditorPane::deleteRequested);
    connect(m_view, &QuestionTreeView::moveRequested, this, &QuestionEditorPane::moveRequested);
    // popup returns at once, unlike exec, and expects a global position, so menuRequested has to
    // carry one.
    connect(m_view, &QuestionTreeView::menuRequested, m_menu, [this](const QPoint &at) { m_menu->popup(at); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // Stretch 1 gives the tree the height the toolbar leaves.
    layout->addWidget(m_view, 1);
}

// Makes the action a child of the pane, which owns it; the toolbar and the menu only refer to it.
// The name also becomes the object name of its toolbar button, if it has one.
QAction *QuestionEditorPane::command(const QString &name, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

void QuestionEditorPane::setModel(QAbstractItemModel *model, QItemSelectionModel *selection)
{
    m_view->showModel(model, selection);
}
