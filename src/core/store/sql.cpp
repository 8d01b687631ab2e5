#include "core/store/sql.h"

#include "core/store/databaseerror.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQueryModel>

namespace Sql {

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("Ошибка базы данных") : text;
}

const QString &placeholder(int n)
{
    static const QList<QString> names = [] {
        QList<QString> list;
        for (int i = 0; i <= 32; ++i)
            list << QStringLiteral(":") + QString::number(i);
        return list;
    }();
    if (n < 1 || n >= names.size())
        throw DatabaseError(QStringLiteral("Слишком много параметров запроса: %1").arg(n));
    return names.at(n);
}

QString text(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

int integer(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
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

namespace {

// Prepared statements by connection and text. Each is reset once read, so none holds a lock or
// keeps a table from being dropped between runs.
QHash<QString, QHash<QString, QSqlQuery>> &preparedStatements()
{
    static QHash<QString, QHash<QString, QSqlQuery>> statements;
    return statements;
}

QSqlQuery &prepared(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    QHash<QString, QSqlQuery> &kept = preparedStatements()[db.connectionName()];
    auto it = kept.find(statement);
    if (it == kept.end()) {
        QSqlQuery query(db);
        if (!query.prepare(statement))
            throw DatabaseError(errorText(query.lastError()));
        it = kept.insert(statement, query);
    }
    for (const auto &[name, value] : params)
        it->bindValue(name, value);
    if (!it->exec()) {
        const QString error = errorText(it->lastError());
        it->finish();
        throw DatabaseError(error);
    }
    return *it;
}

}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    QSqlQuery &query = prepared(db, statement, params);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

void exec(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    prepared(db, statement, params).finish();
}

void forgetPrepared(const QString &connectionName)
{
    preparedStatements().remove(connectionName);
}

void fill(QSqlQueryModel &model, const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    model.setQuery(run(db, statement, params));
    if (model.lastError().isValid())
        throw DatabaseError(errorText(model.lastError()));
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

Transaction::Transaction(const QSqlDatabase &db)
    : m_db(db)
{
    if (!m_db.transaction())
        throw DatabaseError(errorText(m_db.lastError()));
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (!m_db.commit()) {
        const QString error = errorText(m_db.lastError());
        m_db.rollback();
        m_open = false;
        throw DatabaseError(error);
    }
    m_open = false;
}

ReusedQuery::ReusedQuery(const QSqlDatabase &db, const QString &statement)
    : m_query(db)
{
    if (!m_query.prepare(statement))
        throw DatabaseError(errorText(m_query.lastError()));
}

QSqlQuery &ReusedQuery::open(const SqlParams &params)
{
    m_query.finish();
    for (const auto &[name, value] : params)
        m_query.bindValue(name, value);
    if (!m_query.exec())
        throw DatabaseError(errorText(m_query.lastError()));
    m_query.first();
    return m_query;
}

}
