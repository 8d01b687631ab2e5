#pragma once

#include "core/store/sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>

// The rows of a statement as a grid shows them, one column per field, the way a query model
// shows them; unlike one, it can be brought to a new reading of the statement row by row
// (refresh): a row with the same key stays the same row, its cells changed in place, so the
// grid keeps its current row, selection and scroll position.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordTableModel(QObject *parent = nullptr);

    // Reads every row of the statement (a reset). Throws DatabaseError.
    void load(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});
    // Reads the statement again and brings the rows to it by the key field: rows that went are
    // removed, new rows inserted where the statement gives them, the others changed in place.
    // Throws DatabaseError.
    void refresh(const QSqlDatabase &db, const QString &statement, const SqlParams &params, const QString &keyField);
    // No rows and no fields.
    void clear();

    // The fields (no values), and the fields with the values of a row (empty out of range).
    QSqlRecord record() const { return m_fields; }
    QSqlRecord record(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

private:
    // The fields and every row of the statement.
    static QList<QSqlRecord> read(const QSqlDatabase &db, const QString &statement, const SqlParams &params,
                                  QSqlRecord &fields);

    QSqlRecord m_fields;
    QList<QSqlRecord> m_rows;
    QHash<int, QVariant> m_headers;
};
