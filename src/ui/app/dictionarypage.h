#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DictionaryTable;
class QAction;
class QStyledItemDelegate;
class QTableView;
class QToolBar;
class QWidget;

// A dictionary page of the main window: a toolbar with "Добавить" and "Удалить" over a grid
// that edits one table in place. The functions and the question types pages are both this. What
// is stored, dropped or asked about is the table's business; the page hands it the buttons, the
// grid's deleting keys and its own leaving.
class DictionaryPage : public QObject
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
        int width;
    };
    struct Names
    {
        QString toolbar, addButton, deleteButton, grid;
    };

    // Builds the toolbar and the grid inside the page panel.
    DictionaryPage(QWidget *page, const Names &names, const QList<Column> &columns);

    // The table to edit; nothing shown while there is none (no usable database).
    void setTable(DictionaryTable *table);
    void setCodeDelegate(QStyledItemDelegate *delegate, const QString &field);

    // A new empty row at the current position, ready for typing.
    void addRow();
    // Deletes the current row at once; nothing on an empty table.
    void deleteRow();
    // The grid's own deletion: the current row, once the author has said yes.
    void deleteAsked();
    // Hands what is typed in an open cell editor to the table, so a pending edit can be posted.
    void commitOpenEditor();

    QTableView *grid() const { return m_grid; }
    // Gives the columns the given widths in order (after a resize).
    void setColumnWidths(const QList<int> &widths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    QToolBar *m_toolbar;
    QTableView *m_grid;
    // Gone with the workspace, which can go before the page's last events (the window's own end).
    QPointer<DictionaryTable> m_table;
    QList<Column> m_columns;
};
