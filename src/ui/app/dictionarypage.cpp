#include "ui/app/dictionarypage.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

DictionaryPage::DictionaryPage(QWidget *page, const Names &names, const QList<Column> &columns)
    : QObject(page), m_columns(columns)
{
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_toolbar = new QToolBar(page);
    m_toolbar->setObjectName(names.toolbar);
    QAction *add = m_toolbar->addAction(QStringLiteral("Добавить"), this, &DictionaryPage::Add);
    add->setObjectName(names.addButton);
    QAction *remove = m_toolbar->addAction(QStringLiteral("Удалить"), this, &DictionaryPage::Delete);
    remove->setObjectName(names.deleteButton);
    layout->addWidget(m_toolbar);

    m_grid = new QTableView(page);
    m_grid->setObjectName(names.grid);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(m_grid, 1);
}

void DictionaryPage::setTable(QSqlTableModel *table)
{
    m_table = table;
    m_grid->setModel(table);
    if (!table)
        return;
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

void DictionaryPage::Add()
{
    if (!m_table)
        return;
    commitOpenEditor();
    // Only one unposted row at a time: post the one being edited first.
    if (m_table->isDirty())
        m_table->submitAll();
    const int row = qMax(0, m_grid->currentIndex().row());
    m_table->insertRow(row);
    const QModelIndex first = m_table->index(row, m_table->fieldIndex(m_columns.first().field));
    m_grid->setCurrentIndex(first);
    m_grid->edit(first);
}

void DictionaryPage::Delete()
{
    if (!m_table || m_table->rowCount() == 0)
        return;
    commitOpenEditor();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    m_table->removeRow(row);
    m_table->submitAll();
    m_table->select();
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
