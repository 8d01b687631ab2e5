#pragma once

#include <QWidget>

class QAbstractItemModel;
class QAction;
class QItemSelectionModel;
class QMenu;
class QToolBar;
class QuestionTreeView;
class ReuseKeys;

// The question editor of the group page: its toolbar (AdvToolBar4) over the question tree, the
// tree's popup menu (ppQEditor) and its keys. It only says which command was asked for; what a
// command does with the focused row is decided by whoever listens.
class QuestionEditorPane : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionEditorPane(QWidget *parent = nullptr);

    // Shows the model; the selection model's current index is the focused row.
    void setModel(QAbstractItemModel *model, QItemSelectionModel *selection);
    QuestionTreeView *view() const { return m_view; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *menu() const { return m_menu; }
    // Duplicate, copy, cut and paste of the tree's rows.
    ReuseKeys *reuseKeys() const { return m_reuseKeys; }

signals:
    void addRequested();
    void addWithoutTypeRequested();
    void nestRequested();
    void addListRequested();
    void editRequested();
    void deleteRequested();
    void moveRequested(bool up);
    void addAnswerLinesRequested();
    void saveAnswerSetRequested();
    void applyAnswerSetRequested();

private:
    QAction *command(const QString &name, const QString &text);

    QToolBar *m_toolBar;
    QuestionTreeView *m_view;
    QMenu *m_menu;
    ReuseKeys *m_reuseKeys;
};
