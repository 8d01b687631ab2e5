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

namespace Sql {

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

// Runs a script of several statements, one per line, in order.
void runScript(const QSqlDatabase &db, const QString &script);

// Runs the statement and reports success instead of throwing.
bool tryRun(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {});

}
