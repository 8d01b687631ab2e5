#pragma once

#include <QWidget>

class QAbstractItemModel;
class QAction;
class QItemSelectionModel;
class QMenu;
class ComparisonTreeView;

// The tab "Сравнение" of the target page: the comparison tree and its popup menu
// (ppEditComparsionsTree). It only says which command was asked for; what a command does with the
// focused node is decided by whoever listens.
class ComparisonPane : public QWidget
{
    Q_OBJECT
public:
    explicit ComparisonPane(QWidget *parent = nullptr);

    // Shows the model; the selection model's current index is the focused node.
    void setModel(QAbstractItemModel *model, QItemSelectionModel *selection);
    ComparisonTreeView *view() const { return m_view; }
    QMenu *menu() const { return m_menu; }

signals:
    void addRequested();
    void addOrGroupRequested();
    void nestRequested();
    void addConditionRequested();
    void editRequested();
    void deleteRequested();

private:
    QAction *command(const QString &name, const QString &text);

    ComparisonTreeView *m_view;
    QMenu *m_menu;
};
