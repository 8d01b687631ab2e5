#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One statement stepped straight through the SQLite engine, its values read where the engine
// keeps them: a walk over hundreds of thousands of rows spends nothing on turning each value into
// a variant and a string. Values read as the generic layer would show them (a NULL as empty text
// and as 0), so a walk moved onto it gives the same results. SQLite connections only.
// Throws DatabaseError with the engine's text.
class EngineQuery
{
public:
    EngineQuery(const QSqlDatabase &db, const QString &statement);
    ~EngineQuery();
    EngineQuery(const EngineQuery &) = delete;
    EngineQuery &operator=(const EngineQuery &) = delete;

    // Runs afresh (the key bound to the first parameter); stands before the first row.
    void open();
    void open(qint64 key);
    // Moves to the next row; false past the last one, which lets go of the statement.
    bool next();
    // Lets go of the statement before its rows are all read.
    void close();

    // The index of a result column by name. Names are best given as literals: a name is looked
    // up once and then found again by its address.
    int column(const char *name) const;

    // A value of the current row as UTF-8 text: empty for NULL, a number as the generic layer
    // writes it. Valid until the next step.
    QByteArrayView text(int column) const;
    QByteArrayView text(const char *name) const { return text(column(name)); }
    bool isNull(int column) const;
    // A value as a whole number; 0 for NULL or for text that is no number.
    qint64 integer(const char *name) const;
    // A value as a truth: non-zero, or text other than "", "0" and "false".
    bool truth(const char *name) const;

private:
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    mutable std::vector<std::pair<const char *, int>> m_columns;
    // A floating value written out, kept until the next value is read.
    mutable QByteArray m_number;
};
