/*
 * Holds a statement's complete result in memory and serves it to views as a flat, read-only grid.
 * Both load() and refresh() first read everything through read() and only then touch the model, so
 * a failed query leaves the shown rows as they were. The first replaces the rows under a reset;
 * the second turns the old list into the new one by single removals, insertions, moves and
 * changes, each announced to the views. Column titles are kept apart from the rows and outlive
 * both.
 */
#include "core/store/recordtablemodel.h"

#include <QSqlQuery>

RecordTableModel::RecordTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QList<QSqlRecord> RecordTableModel::read(const QSqlDatabase &db, const QString &statement, const SqlParams &params,
                                         QSqlRecord &fields)
{
    QSqlQuery query = Sql::run(db, statement, params);
    // Taken before the first row, so the columns are known even when the statement returns no
    // rows.
    fields = query.record();
    for (int i = 0; i < fields.count(); ++i)
        fields.setValue(i, QVariant());
    QList<QSqlRecord> rows;
    while (query.next())
        rows << query.record();
    return rows;
}

void RecordTableModel::load(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    QSqlRecord fields;
    QList<QSqlRecord> rows = read(db, statement, params, fields);
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    endResetModel();
}

void RecordTableModel::refresh(const QSqlDatabase &db, const QString &statement, const SqlParams &params,
                               const QString &keyField)
{
    QSqlRecord fields;
    const QList<QSqlRecord> wanted = read(db, statement, params, fields);
    // An empty model has no fields, so its first refresh normally ends here as well.
    if (m_fields.count() != fields.count()) {
        // Other columns: nothing of the old rows fits.
        beginResetModel();
        m_fields = fields;
        m_rows = wanted;
        endResetModel();
        return;
    }
    // Keys are compared as whole numbers and have to be distinct; a value that is no number counts
    // as 0.
    auto keyOf = [&keyField](const QSqlRecord &record) { return record.value(keyField).toLongLong(); };
    QHash<qint64, int> wantedAt;
    for (int i = 0; i < wanted.size(); ++i)
        wantedAt.insert(keyOf(wanted.at(i)), i);
    // From the bottom up, so a removal does not shift the rows still to be looked at.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!wantedAt.contains(keyOf(m_rows.at(row)))) {
            beginRemoveRows(QModelIndex(), row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Before each pass, rows 0 to i-1 already match the new reading. Old keys 1, 2, 3 and wanted
    // 3, 1, 4: the removal leaves 1, 3; pass 0 moves 3 up, giving 3, 1; pass 1 finds 1 in place;
    // pass 2 inserts 4.
    for (int i = 0; i < wanted.size(); ++i) {
        const qint64 key = keyOf(wanted.at(i));
        int at = i;
        while (at < m_rows.size() && keyOf(m_rows.at(at)) != key)
            ++at;
        if (at == m_rows.size()) {
            beginInsertRows(QModelIndex(), i, i);
            m_rows.insert(i, wanted.at(i));
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Every row before i is in its place already, so the one wanted here comes from below.
            beginMoveRows(QModelIndex(), at, at, QModelIndex(), i);
            m_rows.move(at, i);
            endMoveRows();
        }
        // Rows that read the same send no signal, so views repaint only what differs.
        if (m_rows.at(i) != wanted.at(i)) {
            m_rows[i] = wanted.at(i);
            Q_EMIT dataChanged(index(i, 0), index(i, columnCount() - 1));
        }
    }
}

void RecordTableModel::clear()
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    // Titles go by column number, so they would end up on unrelated columns of the next statement.
    m_headers.clear();
    endResetModel();
}

QSqlRecord RecordTableModel::record(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QSqlRecord();
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.count();
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_rows.at(index.row()).value(index.column());
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers take this way too and get the base class's row numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const auto set = m_headers.constFind(section);
    return set != m_headers.constEnd() ? *set : QVariant(m_fields.fieldName(section));
}

bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Titles can be set only once a statement has been read: with no fields, every section is out
    // of range.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.count()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // One title serves both the display and the edit role.
    m_headers.insert(section, value);
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}
