/*
 * Builds four actions for a tree and passes their triggers on as this object's own signals. Each
 * action is a child of the tree, carries its shortcut there and appears in the popup menu if one
 * is given. The object is also a child of the tree, so both go when the tree does.
 */
#include "ui/scheme/reusekeys.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

QAction *makeAction(QWidget *tree, const QString &name, const QString &text, const QKeySequence &keys)
{
    auto *action = new QAction(text, tree);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A widget shortcut is matched against the widgets its action was added to; being the tree's
    // child alone would not make the key work.
    tree->addAction(action);
    return action;
}

}

ReuseKeys::ReuseKeys(QWidget *tree, QMenu *menu, const QString &prefix)
    : QObject(tree),
      m_duplicate(makeAction(tree, prefix + QStringLiteral("Duplicate"), QStringLiteral("Дублировать"),
                             QKeySequence(Qt::CTRL | Qt::Key_D))),
      m_copy(makeAction(tree, prefix + QStringLiteral("Copy"), QStringLiteral("Копировать"), QKeySequence::Copy)),
      m_cut(makeAction(tree, prefix + QStringLiteral("Cut"), QStringLiteral("Вырезать"), QKeySequence::Cut)),
      m_paste(makeAction(tree, prefix + QStringLiteral("Paste"), QStringLiteral("Вставить"), QKeySequence::Paste))
{
    // Without a menu the shortcuts still work, since the signals below are connected either way.
    if (menu) {
        menu->addSeparator();
        menu->addActions({m_duplicate, m_copy, m_cut, m_paste});
    }
    connect(m_duplicate, &QAction::triggered, this, &ReuseKeys::duplicateRequested);
    connect(m_copy, &QAction::triggered, this, &ReuseKeys::copyRequested);
    connect(m_cut, &QAction::triggered, this, &ReuseKeys::cutRequested);
    connect(m_paste, &QAction::triggered, this, &ReuseKeys::pasteRequested);
}
