#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QSqlTableModel;
class QStyledItemDelegate;
class QTableView;
class QToolBar;
class QWidget;

// A dictionary page of the main window: a toolbar with "Добавить" and "Удалить" over a grid
// that edits one table in place. The functions and the question types pages are both this.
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
    void setTable(QSqlTableModel *table);
    void setCodeDelegate(QStyledItemDelegate *delegate, const QString &field);

    // A new empty row at the current position, ready for typing.
    void Add();
    // Deletes the current row at once; nothing on an empty table.
    void Delete();
    // Hands what is typed in an open cell editor to the table, so a pending edit can be posted.
    void commitOpenEditor();

    QTableView *grid() const { return m_grid; }
    // Gives the columns the given widths in order (after a resize).
    void setColumnWidths(const QList<int> &widths);

private:
    QToolBar *m_toolbar;
    QTableView *m_grid;
    QSqlTableModel *m_table = nullptr;
    QList<Column> m_columns;
};
