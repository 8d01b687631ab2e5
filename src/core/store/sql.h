#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Parameters by placeholder name (":1", ":groupID"); a statement may name them in any order.
using SqlParams = QList<QPair<QString, QVariant>>;

class QSqlError;
class QSqlQueryModel;
struct sqlite3;

namespace Sql {

// ":1", ":2", ... for the n-th value (from 1); made once, since the import binds them row after row.
const QString &placeholder(int n);

// Values bound in order to ":1", ":2", ...: Sql::exec(db, "... :1 ... :2", Sql::args(text, key)).
template <typename... Values>
SqlParams args(const Values &...values)
{
    SqlParams params;
    params.reserve(qsizetype(sizeof...(values)));
    int n = 0;
    (params.append({placeholder(++n), QVariant::fromValue(values)}), ...);
    return params;
}

// A column of the current row by name, as text or as an integer (0 for NULL).
QString text(const QSqlQuery &row, const char *column);
int integer(const QSqlQuery &row, const char *column);

// The engine's own text of an error, as the author is shown it.
QString errorText(const QSqlError &error);

// Prepares, binds and runs one statement; throws DatabaseError with the engine's text.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

// Runs the statement and gives the first column of its first row (null when no row). The
// statement stays prepared on the connection for its next run.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

// Runs a statement whose result is not read (an insert, update or delete). The statement stays
// prepared on the connection for its next run: the import and the editors run the same few
// statements row after row.
void exec(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

// Drops the statements kept prepared on a connection; before the connection goes.
void forgetPrepared(const QString &connectionName);

// The engine's own handle of an SQLite connection; nullptr for any other connection.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Visits every row of a query that stands on its first row (or on none), the way the level
// queries are left after they are opened.
template <typename Visit>
void forEachRow(QSqlQuery &query, Visit &&visit)
{
    if (!query.isValid())
        return;
    do
        visit(query);
    while (query.next());
}

// Runs the statement and lets the model show its rows (a data set a page binds to).
void fill(QSqlQueryModel &model, const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

// Runs a script of several statements, one per line, in order.
void runScript(const QSqlDatabase &db, const QString &script);

// Runs the statement and reports success instead of throwing.
bool tryRun(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

// Statements that belong together: begun on construction, kept only by commit(), rolled back
// when the scope is left any other way (an exception included). Throws DatabaseError when the
// engine refuses to begin or to commit; a refused commit has been rolled back.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = true;
};

// A statement that a walk runs once per parent: prepared once, local to the walk that owns it,
// so no other walk can move it.
class ReusedQuery
{
public:
    ReusedQuery(const QSqlDatabase &db, const QString &statement);

    // Runs with the parameters and stands on the first row (invalid when there is none).
    QSqlQuery &open(const SqlParams &params = {});
    void close() { m_query.finish(); }
    QSqlQuery &query() { return m_query; }

private:
    QSqlQuery m_query;
};

}
