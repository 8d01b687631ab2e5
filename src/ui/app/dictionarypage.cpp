#include "ui/app/dictionarypage.h"

#include "core/editor/dictionarytable.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

DictionaryPage::DictionaryPage(QWidget *page, const Names &names, const QList<Column> &columns)
    : QObject(page), m_page(page), m_columns(columns)
{
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_toolbar = new QToolBar(page);
    m_toolbar->setObjectName(names.toolbar);
    QAction *add = m_toolbar->addAction(QStringLiteral("Добавить"), this, &DictionaryPage::addRow);
    add->setObjectName(names.addButton);
    QAction *remove = m_toolbar->addAction(QStringLiteral("Удалить"), this, &DictionaryPage::deleteRow);
    remove->setObjectName(names.deleteButton);
    layout->addWidget(m_toolbar);

    m_grid = new QTableView(page);
    m_grid->setObjectName(names.grid);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell is edited once the author types into it, presses F2 or clicks it again. Moving the
    // cursor opens no editor: one opened that way holds the cell's text selected, and the first
    // Delete or Backspace meant for the grid would wipe it, to be stored as the cursor moves on.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(m_grid, 1);

    m_grid->installEventFilter(this);
    page->installEventFilter(this);
}

bool DictionaryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // The grid has the key only while no cell editor is open (an editor takes its own keys):
        // there Delete, with or without Ctrl, deletes the row, once confirmed.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            deleteAsked();
            return true;
        }
    } else if (watched == m_page && event->type() == QEvent::Hide && !event->spontaneous() && m_table) {
        // Leaving the page (not minimising the window) drops a row added and left empty.
        commitOpenEditor();
        m_table->discardUntouchedNewRow();
    }
    return QObject::eventFilter(watched, event);
}

void DictionaryPage::setTable(DictionaryTable *table)
{
    m_table = table;
    m_grid->setModel(table);
    if (!table)
        return;
    // The grid moves the table's own cursor instead of one of its making.
    QItemSelectionModel *made = m_grid->selectionModel();
    m_grid->setSelectionModel(table->cursor());
    delete made;
    // Only the listed fields, in their order, with their titles.
    const QSqlRecord record = table->record();
    for (int c = 0; c < record.count(); ++c)
        m_grid->setColumnHidden(c, true);
    for (int i = 0; i < m_columns.size(); ++i) {
        const int column = table->fieldIndex(m_columns[i].field);
        if (column < 0)
            continue;
        table->setHeaderData(column, Qt::Horizontal, m_columns[i].title);
        m_grid->setColumnHidden(column, false);
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(column), i);
        m_grid->setColumnWidth(column, m_columns[i].width);
    }
}

void DictionaryPage::setCodeDelegate(QStyledItemDelegate *delegate, const QString &field)
{
    delegate->setParent(m_grid);
    if (m_table)
        m_grid->setItemDelegateForColumn(m_table->fieldIndex(field), delegate);
}

void DictionaryPage::setColumnWidths(const QList<int> &widths)
{
    if (!m_table)
        return;
    for (int i = 0; i < widths.size() && i < m_columns.size(); ++i)
        m_grid->setColumnWidth(m_table->fieldIndex(m_columns[i].field), widths[i]);
}

void DictionaryPage::addRow()
{
    if (!m_table)
        return;
    commitOpenEditor();
    const int row = m_table->addRow(qMax(0, m_grid->currentIndex().row()));
    if (row < 0)
        return;
    const QModelIndex first = m_table->index(row, m_table->fieldIndex(m_columns.first().field));
    m_grid->setCurrentIndex(first);
    m_grid->edit(first);
}

void DictionaryPage::deleteRow()
{
    if (!m_table || m_table->rowCount() == 0)
        return;
    commitOpenEditor();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    m_table->deleteRow(row, DictionaryTable::Deletion::AtOnce);
}

void DictionaryPage::deleteAsked()
{
    if (!m_table || !m_grid->currentIndex().isValid())
        return;
    const int row = m_grid->currentIndex().row();
    const int column = m_grid->currentIndex().column();
    if (!m_table->deleteRow(row, DictionaryTable::Deletion::Confirmed))
        return;
    // The cursor stays where the row was, so that the keyboard can go on from there.
    if (m_table->rowCount() > 0)
        m_grid->setCurrentIndex(m_table->index(qMin(row, m_table->rowCount() - 1), column));
}

void DictionaryPage::commitOpenEditor()
{
    QWidget *editor = QApplication::focusWidget();
    // A cell editor is a child of the grid's viewport; only then is anything typed and unsent.
    if (!editor || !m_grid->viewport()->isAncestorOf(editor))
        return;
    QAbstractItemDelegate *delegate = m_grid->itemDelegateForIndex(m_grid->currentIndex());
    Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}
