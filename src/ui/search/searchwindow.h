#pragma once

#include "core/search/searchitem.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class SearchItemModel;

// The window "Быстрый переход" both pickers share: an edit that filters the list below it as the
// person types, a count of what is left, and OK/Cancel. What the items are, how they filter and
// what a choice does belong to the picker at hand.
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    void done(int result) override;

protected:
    SearchWindow(const QString &formName, QWidget *parent);

    virtual void fillItems() = 0;
    virtual QList<SearchItem> visibleItems(const QString &editText) const = 0;
    // An empty text accepts the choice.
    virtual QString checkResult() = 0;
    virtual void setResult(const SearchItem &item) = 0;
    virtual void cancelled() = 0;

    QTreeView *list() const { return m_list; }
    SearchItemModel *model() const { return m_model; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void updateOk();
    QModelIndex chosenIndex() const;
    void confirm();

    QLineEdit *m_edit;
    QTreeView *m_list;
    SearchItemModel *m_model;
    QLabel *m_count;
    QPushButton *m_ok;
};
