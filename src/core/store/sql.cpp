#include "core/store/sql.h"

#include "core/store/databaseerror.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQueryModel>

#include <sqlite3.h>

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

// The same statements on an SQLite connection, kept by the engine itself: the import runs a few
// statements hundreds of thousands of times, and binding through the engine costs a fraction of
// binding through the generic layer. Values are bound as that layer binds them, a null string
// as NULL, and read back the same way, so callers see no difference.
struct EngineStatements
{
    sqlite3 *handle = nullptr;
    QHash<QString, sqlite3_stmt *> statements;

    void finalizeAll()
    {
        for (sqlite3_stmt *statement : std::as_const(statements))
            sqlite3_finalize(statement);
        statements.clear();
    }
};

QHash<QString, EngineStatements> &engineStatements()
{
    static QHash<QString, EngineStatements> statements;
    return statements;
}

// Whether every value is of a kind bound here; any other goes the generic way.
bool engineBindable(const SqlParams &params)
{
    for (const auto &[name, value] : params) {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return false;
        }
    }
    return true;
}

QString engineError(sqlite3 *handle)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
    return text.isEmpty() ? QStringLiteral("Ошибка базы данных") : text;
}

void bind(sqlite3 *handle, sqlite3_stmt *statement, const SqlParams &params)
{
    sqlite3_clear_bindings(statement);
    for (const auto &[name, value] : params) {
        const int index = sqlite3_bind_parameter_index(statement, name.toUtf8().constData());
        // A name the statement does not use is left out, as the generic layer leaves it.
        if (index == 0)
            continue;
        int result = SQLITE_OK;
        // A value of a type but without one (a null integer) is NULL, as is an empty variant.
        if (value.isNull()) {
            if (sqlite3_bind_null(statement, index) != SQLITE_OK)
                throw DatabaseError(engineError(handle));
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::QString: {
            // The text stays in the caller's value until the statement has run.
            const QString &text = *static_cast<const QString *>(value.constData());
            result = text.isNull() ? sqlite3_bind_null(statement, index)
                                   : sqlite3_bind_text16(statement, index, text.utf16(),
                                                         int(text.size() * qsizetype(sizeof(char16_t))), SQLITE_STATIC);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
            result = bytes.isNull() ? sqlite3_bind_null(statement, index)
                                    : sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                                        SQLITE_STATIC);
            break;
        }
        case QMetaType::Double:
            result = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        default:
            result = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        }
        if (result != SQLITE_OK)
            throw DatabaseError(engineError(handle));
    }
}

// The statement ready to step, its values bound.
sqlite3_stmt *enginePrepared(const QSqlDatabase &db, sqlite3 *handle, const QString &statement, const SqlParams &params)
{
    EngineStatements &kept = engineStatements()[db.connectionName()];
    if (kept.handle != handle) {
        // The connection was opened again without its statements being dropped. Statements left
        // behind keep the old handle from closing, so finalizing them is still safe.
        kept.finalizeAll();
        kept.handle = handle;
    }
    auto it = kept.statements.find(statement);
    if (it == kept.statements.end()) {
        sqlite3_stmt *made = nullptr;
        const void *tail = nullptr;
        if (sqlite3_prepare16_v2(handle, statement.utf16(), int(statement.size() * qsizetype(sizeof(char16_t))),
                                 &made, &tail) != SQLITE_OK) {
            const QString error = engineError(handle);
            sqlite3_finalize(made);
            throw DatabaseError(error);
        }
        // One statement at a time, as the generic layer insists: a second would silently not run.
        const qsizetype used = static_cast<const ushort *>(tail) - statement.utf16();
        if (!QStringView(statement).mid(used).trimmed().isEmpty()) {
            sqlite3_finalize(made);
            throw DatabaseError(QStringLiteral("Unable to execute multiple statements at a time"));
        }
        it = kept.statements.insert(statement, made);
    }
    try {
        bind(handle, *it, params);
    } catch (...) {
        sqlite3_reset(*it);
        throw;
    }
    return *it;
}

// Steps a bound statement once and resets it; the first column of the row it gave, or no value.
QVariant engineStep(sqlite3 *handle, sqlite3_stmt *statement)
{
    const int result = sqlite3_step(statement);
    QVariant value;
    if (result == SQLITE_ROW) {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
            value = qlonglong(sqlite3_column_int64(statement, 0));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, 0);
            break;
        case SQLITE_BLOB:
            value = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                               sqlite3_column_bytes(statement, 0));
            break;
        case SQLITE_NULL:
            // A null value, not the absence of one: a row was there.
            value = QVariant(QMetaType::fromType<QString>());
            break;
        default:
            value = QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(statement, 0)),
                            sqlite3_column_bytes16(statement, 0) / qsizetype(sizeof(char16_t)));
            break;
        }
    } else if (result != SQLITE_DONE) {
        // The step's own error text, before the reset can replace it.
        const QString error = engineError(handle);
        sqlite3_reset(statement);
        throw DatabaseError(error);
    }
    sqlite3_reset(statement);
    return value;
}

}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    if (sqlite3 *handle = sqliteHandle(db); handle && engineBindable(params))
        return engineStep(handle, enginePrepared(db, handle, statement, params));
    QSqlQuery &query = prepared(db, statement, params);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

void exec(const QSqlDatabase &db, const QString &statement, const SqlParams &params)
{
    if (sqlite3 *handle = sqliteHandle(db); handle && engineBindable(params)) {
        engineStep(handle, enginePrepared(db, handle, statement, params));
        return;
    }
    prepared(db, statement, params).finish();
}

void forgetPrepared(const QString &connectionName)
{
    preparedStatements().remove(connectionName);
    auto engine = engineStatements().find(connectionName);
    if (engine != engineStatements().end()) {
        engine->finalizeAll();
        engineStatements().erase(engine);
    }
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
