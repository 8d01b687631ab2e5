/*
 * Stacks a comparison tree view and a popup menu into one pane and turns menu choices into
 * signals. The constructor makes the actions, groups them with separators and connects each to a
 * signal of the pane; the view's request for a menu opens it at the point given. The pane changes
 * no data itself: setModel hands model and selection straight to the view.
 */
#include "ui/scoring/comparisonpane.h"

#include "ui/scoring/comparisontreeview.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QVBoxLayout>

ComparisonPane::ComparisonPane(QWidget *parent)
    : QWidget(parent), m_view(new ComparisonTreeView(this)), m_menu(new QMenu(this))
{
    m_menu->setObjectName(QStringLiteral("ppEditComparsionsTree"));
    m_menu->setAccessibleName(QStringLiteral("Команды сравнения"));

    QAction *add = command(QStringLiteral("mnuCompAdd"), QStringLiteral("Добавить"));
    QAction *addOr = command(QStringLiteral("mnuCompAddOr"), QStringLiteral("Добавить условие \"ИЛИ\""));
    QAction *nest = command(QStringLiteral("mnuCompNest"), QStringLiteral("Вложить в \"ИЛИ\""));
    QAction *edit = command(QStringLiteral("mnuCompEdit"), QStringLiteral("Редактировать"));
    QAction *addCondition = command(QStringLiteral("mnuCompAddCompare"), QStringLiteral("Добавить сравнение"));
    QAction *remove = command(QStringLiteral("mnuCompDelete"), QStringLiteral("Удалить"));

    m_menu->addActions({add, addOr, nest, edit});
    m_menu->addSeparator();
    m_menu->addAction(addCondition);
    m_menu->addSeparator();
    m_menu->addAction(remove);

    connect(add, &QAction::triggered, this, &ComparisonPane::addRequested);
    connect(addOr, &QAction::triggered, this, &ComparisonPane::addOrGroupRequested);
    connect(nest, &QAction::triggered, this, &ComparisonPane::nestRequested);
    connect(edit, &QAction::triggered, this, &ComparisonPane::editRequested);
    connect(addCondition, &QAction::triggered, this, &ComparisonPane::addConditionRequested);
    connect(remove, &QAction::triggered, this, &ComparisonPane::deleteRequested);

    // The view's own edit request ends in the same signal as the menu's edit action, so a listener
    // handles both in one place.
    connect(m_view, &ComparisonTreeView::editRequested, this, &ComparisonPane::editRequested);
    // popup() returns at once instead of waiting for a choice; the choice arrives later through
    // the actions' triggered signals.
    connect(m_view, &ComparisonTreeView::menuRequested, m_menu, [this](const QPoint &at) { m_menu->popup(at); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
}

QAction *ComparisonPane::command(const QString &name, const QString &text)
{
    // The pane owns the action. Adding it to a menu does not pass ownership, so an action left out
    // of the menu would still live as long as the pane.
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

void ComparisonPane::setModel(QAbstractItemModel *model, QItemSelectionModel *selection)
{
    m_view->showModel(model, selection);
}
