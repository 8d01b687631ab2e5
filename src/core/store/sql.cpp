#include "sql.h"

#include "databaseerror.h"

#include <QSqlError>

namespace Sql {

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("Ошибка базы данных") : text;
}

QSqlQuery run(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        throw DatabaseError(errorText(query.lastError()));
    for (const auto &[name, value] : params)
        query.bindValue(name, value);
    if (!query.exec())
        throw DatabaseError(errorText(query.lastError()));
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    QSqlQuery query = run(db, statement, params);
    return query.next() ? query.value(0) : QVariant();
}

void runScript(const QSqlDatabase &db, const QString &script)
{
    const QStringList lines = script.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            run(db, line);
    }
}

bool tryRun(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    try {
        run(db, statement, params);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

}
