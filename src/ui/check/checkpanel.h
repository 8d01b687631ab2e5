#pragma once

#include "core/check/checklistmodel.h"

#include <QWidget>

class QLabel;
class QTreeView;

// The panel under the page that lists the problems the check found, one line each with its
// level and its message. A double click (or Enter) on a line asks to be taken to its item;
// "Закрыть" or Escape hides the panel.
class CheckPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPanel(QWidget *parent = nullptr);

    // Shows these problems, the first one current, and the panel with them.
    void showProblems(QList<CheckItem> problems);
    const CheckListModel &problems() const { return m_problems; }
    QTreeView *list() const { return m_list; }

signals:
    void problemActivated(const CheckItem &problem);
    // "Проверить снова".
    void checkRequested();

private:
    CheckListModel m_problems;
    QLabel *m_summary;
    QTreeView *m_list;
};
