#include "core/editor/dictionarytable.h"

#include "core/prompts/prompts.h"
#include "core/scheme/schemenotifier.h"
#include "core/store/databaseerror.h"
#include "core/undo/undolog.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

DictionaryTable::DictionaryTable(const QString &table, const QSqlDatabase &db, Prompts &prompts, UndoLog *history,
                                 QObject *parent)
    : QSqlTableModel(parent, db), m_prompts(prompts), m_history(history), m_cursor(new QItemSelectionModel(this, this))
{
    setEditStrategy(QSqlTableModel::OnRowChange);
    setTable(table);
    connect(m_cursor, &QItemSelectionModel::currentRowChanged, this, &DictionaryTable::submit);
    // Once its statement runs, the row is an ordinary row, whether or not the statement works.
    connect(this, &QSqlTableModel::beforeInsert, this, [this] { m_newRow = QPersistentModelIndex(); });
}

int DictionaryTable::newRow() const
{
    return m_newRow.isValid() && isDirty(m_newRow) ? m_newRow.row() : -1;
}

bool DictionaryTable::isUntouched(int row) const
{
    if (row < 0 || row != newRow())
        return false;
    const QSqlRecord values = record(row);
    for (int i = 0; i < values.count(); ++i) {
        // A closed cell editor hands in an empty text for a field nobody typed into.
        if (!values.value(i).isNull() && !values.value(i).toString().isEmpty())
            return false;
    }
    return true;
}

bool DictionaryTable::discardUntouchedNewRow()
{
    const int row = newRow();
    if (!isUntouched(row))
        return false;
    revertRow(row);
    return true;
}

bool DictionaryTable::post()
{
    discardUntouchedNewRow();
    return !isDirty() || submitAll();
}

int DictionaryTable::addRow(int row)
{
    const int discarded = newRow();
    if (discardUntouchedNewRow() && discarded < row)
        --row;
    // The table keeps one row open for editing at a time.
    if (!post())
        return -1;
    row = qBound(0, row, rowCount());
    return insertRow(row) ? row : -1;
}

bool DictionaryTable::deleteRow(int row, Deletion how)
{
    if (row < 0 || row >= rowCount())
        return false;
    auto confirmed = [this] {
        return m_prompts.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Удалить запись?"));
    };
    if (row == newRow()) {
        // Nothing of it is stored: it is taken back. Only text typed into it is worth a question.
        if (how == Deletion::Confirmed && !isUntouched(row) && !confirmed())
            return false;
        revertRow(row);
        return true;
    }
    if (how == Deletion::Confirmed && !confirmed())
        return false;
    const QPersistentModelIndex target = index(row, 0);
    // Another row's pending edit is stored first; storing it may take back an untouched new row
    // above the one to delete.
    if (isDirty() && !isDirty(target) && !post())
        return false;
    if (!target.isValid())
        return false;
    // The deletion is stored at once; the table is read again, or the row would stay as a blank.
    const bool deleted = removeRow(target.row());
    select();
    return deleted;
}

bool DictionaryTable::submit()
{
    if (m_reverting)
        return true;
    const int fresh = newRow();
    if (isUntouched(fresh)) {
        // Just added, or the cell editor closed on it with nothing typed: nothing to store yet.
        if (m_cursor->currentIndex().row() == fresh)
            return true;
        revertRow(fresh);
    }
    return QSqlTableModel::submit();
}

bool DictionaryTable::insertRows(int row, int count, const QModelIndex &parent)
{
    if (!QSqlTableModel::insertRows(row, count, parent))
        return false;
    m_newRow = QPersistentModelIndex(index(row, 0));
    return true;
}

void DictionaryTable::revertRow(int row)
{
    const QScopedValueRollback<bool> reverting(m_reverting, true);
    QSqlTableModel::revertRow(row);
}

template <typename Write>
bool DictionaryTable::asStep(Write &&write)
{
    if (!m_history)
        return write();
    try {
        UndoLog::Step step(*m_history);
        return write();
    } catch (const DatabaseError &error) {
        // The history cannot be read: the row is not written, and the grid says why as it does
        // for a statement of its own that fails.
        setLastError(QSqlError(error.text(), QString(), QSqlError::StatementError));
        return false;
    }
}

bool DictionaryTable::insertRowIntoTable(const QSqlRecord &values)
{
    const bool stored = asStep([&] { return QSqlTableModel::insertRowIntoTable(values); });
    if (stored)
        announce(ContentChange::Inserted, query().lastInsertId());
    return stored;
}

bool DictionaryTable::updateRowInTable(int row, const QSqlRecord &values)
{
    const QVariant key = primaryValues(row).value(0);
    const bool stored = asStep([&] { return QSqlTableModel::updateRowInTable(row, values); });
    if (stored)
        announce(ContentChange::Changed, key);
    return stored;
}

bool DictionaryTable::deleteRowFromTable(int row)
{
    const QVariant key = primaryValues(row).value(0);
    const bool stored = asStep([&] { return QSqlTableModel::deleteRowFromTable(row); });
    if (stored)
        announce(ContentChange::Removed, key);
    return stored;
}

void DictionaryTable::follow(SchemeNotifier &notifier)
{
    m_notifier = &notifier;
    connect(&notifier, &SchemeNotifier::contentChanged, this, &DictionaryTable::followChanges);
    connect(&notifier, &SchemeNotifier::reset, this, [this] { selectKeepingCursor(); });
}

void DictionaryTable::selectKeepingCursor()
{
    const QModelIndex current = m_cursor->currentIndex();
    const QVariant key = current.isValid() ? primaryValues(current.row()).value(0) : QVariant();
    select();
    if (!current.isValid() || rowCount() == 0)
        return;
    int row = key.isValid() ? rowOfKey(key) : -1;
    if (row < 0)
        row = qMin(current.row(), rowCount() - 1);
    m_cursor->setCurrentIndex(index(row, current.column()), QItemSelectionModel::ClearAndSelect);
}

void DictionaryTable::announce(int kind, const QVariant &key)
{
    if (!m_notifier || !key.isValid())
        return;
    const QScopedValueRollback<bool> announcing(m_announcing, true);
    m_notifier->announce(ContentChange::Kind(kind), tableName(), key.toInt());
}

int DictionaryTable::rowOfKey(const QVariant &key) const
{
    const int column = record().indexOf(primaryKey().fieldName(0));
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, column).data() == key)
            return row;
    }
    return -1;
}

void DictionaryTable::followChanges(const QList<ContentChange> &changes)
{
    if (m_announcing)
        return;
    QList<int> rows;
    for (const ContentChange &change : changes) {
        if (change.table != tableName())
            continue;
        const int row = change.kind == ContentChange::Changed ? rowOfKey(change.key) : -1;
        if (row < 0) {
            // A row came or went: the grid's rows are the table's again.
            selectKeepingCursor();
            return;
        }
        rows << row;
    }
    for (int row : std::as_const(rows))
        selectRow(row);
}
