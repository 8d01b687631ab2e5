#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// "Дублировать" (Ctrl+D), "Копировать" (Ctrl+C), "Вырезать" (Ctrl+X) and "Вставить" (Ctrl+V) of a
// tree: entries of its popup menu and keys that hold while the tree (or a child of it) has the
// focus, so that a text field elsewhere keeps its own copy and paste. It only says which command
// was asked for.
class ReuseKeys : public QObject
{
    Q_OBJECT
public:
    // The actions go onto the tree and, after a separator, into its menu (when given). prefix
    // makes the object names of one tree's actions its own ("vstDuplicate").
    ReuseKeys(QWidget *tree, QMenu *menu, const QString &prefix);

    QAction *duplicate() const { return m_duplicate; }
    QAction *copy() const { return m_copy; }
    QAction *cut() const { return m_cut; }
    QAction *paste() const { return m_paste; }

signals:
    void duplicateRequested();
    void copyRequested();
    void cutRequested();
    void pasteRequested();

private:
    QAction *m_duplicate;
    QAction *m_copy;
    QAction *m_cut;
    QAction *m_paste;
};
