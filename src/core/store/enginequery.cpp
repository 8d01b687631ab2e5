/*
 * Runs one prepared SQLite statement directly on the connection's own engine handle, bypassing
 * Qt's query objects. The constructor compiles the statement, an open() rewinds it, next() steps
 * it, and the value readers look at the row the last step stopped on, so they are meaningful only
 * after next() has returned true. Readers by name go through column(), which remembers the indexes
 * it has found. The handle is borrowed from the connection, while the compiled statement belongs
 * to this object.
 */
#include "core/store/enginequery.h"

#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QLocale>

#include <cstring>
#include <sqlite3.h>

namespace {

// The engine keeps only the message of its latest call, so callers take it before any further call
// on the handle.
QString engineError(sqlite3 *handle)
{
    const QString text = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
    return text.isEmpty() ? QStringLiteral("Ошибка базы данных") : text;
}

}

EngineQuery::EngineQuery(const QSqlDatabase &db, const QString &statement)
    : m_handle(Sql::sqliteHandle(db))
{
    if (!m_handle)
        throw DatabaseError(QStringLiteral("Запрос по строкам возможен только в базе SQLite"));
    const QByteArray utf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        const QString error = engineError(m_handle);
        // A constructor that throws gets no destructor call, so the statement is released here;
        // finalizing a null one does nothing.
        sqlite3_finalize(m_statement);
        throw DatabaseError(error);
    }
}

EngineQuery::~EngineQuery()
{
    sqlite3_finalize(m_statement);
}

void EngineQuery::open()
{
    // A reset keeps the bindings: after open(5), a plain open() runs with 5 again.
    sqlite3_reset(m_statement);
}

void EngineQuery::open(qint64 key)
{
    // The engine refuses to bind while a statement is being stepped, so the reset comes first.
    // Parameters count from 1.
    sqlite3_reset(m_statement);
    if (sqlite3_bind_int64(m_statement, 1, key) != SQLITE_OK)
        throw DatabaseError(engineError(m_handle));
}

bool EngineQuery::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // The step's own error text, before the reset can replace it.
    const QString error = result == SQLITE_DONE ? QString() : engineError(m_handle);
    // The reset ends the read at the last row and after an error alike. Another next() would start
    // again from the first row.
    sqlite3_reset(m_statement);
    if (result != SQLITE_DONE)
        throw DatabaseError(error);
    return false;
}

void EngineQuery::close()
{
    sqlite3_reset(m_statement);
}

int EngineQuery::column(const char *name) const
{
    // Compares addresses, not characters, so a buffer refilled with another name would be given
    // the earlier name's index.
    for (const auto &[known, index] : m_columns)
        if (known == name)
            return index;
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        // Case is ignored, and of several columns with one name the first is taken.
        if (qstricmp(sqlite3_column_name(m_statement, i), name) == 0) {
            m_columns.emplace_back(name, i);
            return i;
        }
    }
    throw DatabaseError(QStringLiteral("Нет столбца %1").arg(QLatin1String(name)));
}

QByteArrayView EngineQuery::text(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        // As a variant writes a floating value: the shortest text that reads back the same.
        m_number = QByteArray::number(sqlite3_column_double(m_statement, column), 'g', QLocale::FloatingPointShortest);
        // The view points into m_number: copy it before reading a second floating value, even from
        // the same row.
        return m_number;
    default: {
        // The text is asked for before its length, because the call may convert the value: the
        // integer 42 becomes "42", 2 bytes.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
    }
    }
}

bool EngineQuery::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 EngineQuery::integer(const char *name) const
{
    const int i = column(name);
    switch (sqlite3_column_type(m_statement, i)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A fraction is cut off: 2.9 reads as 2.
        return sqlite3_column_int64(m_statement, i);
    case SQLITE_NULL:
        return 0;
    default:
        // The whole text has to be a number: "12abc" gives 0, not 12.
        return text(i).toLongLong();
    }
}

bool EngineQuery::truth(const char *name) const
{
    const int i = column(name);
    switch (sqlite3_column_type(m_statement, i)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, i) != 0;
    case SQLITE_FLOAT:
        // Compared as a double, since 0.5 is true but would be 0 as an integer.
        return sqlite3_column_double(m_statement, i) != 0.0;
    case SQLITE_NULL:
        return false;
    default: {
        const QByteArrayView value = text(i);
        return !value.isEmpty() && value != "0" && value.compare("false", Qt::CaseInsensitive) != 0;
    }
    }
}
