/*
 * Opens a copy under its own named SQLite connection, checks it once in the constructor and keeps
 * the verdict as text. An empty verdict is what lets counts query the tables, and the destructor
 * takes the connection down again.
 */
#include "core/store/backupfile.h"

#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

QString uniqueConnectionName()
{
    // Qt keeps connections in a global registry and replaces one whose name is reused, so each
    // object takes a fresh number: backup-copy-1, then backup-copy-2.
    static std::atomic<int> opened{0};
    return QStringLiteral("backup-copy-%1").arg(++opened);
}

int countOf(const QSqlDatabase &db, const QString &table)
{
    // The table name goes into the statement text unescaped, so pass only fixed names.
    QSqlQuery query = Sql::run(db, QStringLiteral("select count(*) from \"%1\"").arg(table));
    return query.next() ? query.value(0).toInt() : 0;
}

}

BackupFile::BackupFile(const QString &path)
    : m_connectionName(uniqueConnectionName())
{
    // Registered before the file is looked at, so the destructor finds a connection to remove even
    // when the file is missing.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!QFileInfo(path).isFile())
        m_problem = QStringLiteral("файл не найден");
    else if (!db.open())
        m_problem = Sql::errorText(db.lastError());
    else
        m_problem = check();
}

BackupFile::~BackupFile()
{
    // The order matters: prepared statements go first, then the connection closes, and the
    // temporary handle is gone by the end of its line, since removeDatabase expects no handle in
    // use. Passing false keeps the look-up from reopening the file.
    Sql::forgetPrepared(m_connectionName);
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase BackupFile::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString BackupFile::check() const
{
    const QSqlDatabase db = connection();
    try {
        QStringList findings;
        QSqlQuery integrity = Sql::run(db, QStringLiteral("PRAGMA integrity_check"));
        while (integrity.next())
            findings << integrity.value(0).toString();
        // SQLite answers with the single row "ok" for a sound file and with rows describing the
        // problems otherwise, so anything but exactly that one row counts as damage.
        if (findings != QStringList{QStringLiteral("ok")})
            return QStringLiteral("проверка целостности: %1").arg(findings.join(QStringLiteral("; ")));

        // Starts from every required table and strikes off those found; extra tables in the copy
        // do no harm.
        QStringList missing = Schema::contentTableNames();
        QSqlQuery tables = Sql::run(db, QStringLiteral("select name from sqlite_master where type = 'table'"));
        while (tables.next())
            missing.removeIf([&](const QString &name) {
                return name.compare(tables.value(0).toString(), Qt::CaseInsensitive) == 0;
            });
        if (!missing.isEmpty())
            return QStringLiteral("нет таблиц теста: %1").arg(missing.join(QStringLiteral(", ")));
    } catch (const DatabaseError &error) {
        // A file that is no SQLite database fails its first statement.
        return error.text();
    }
    return QString();
}

BackupCounts BackupFile::counts() const
{
    // A damaged copy may lack the very tables counted below, and the statement would then throw.
    if (damaged())
        return {};
    const QSqlDatabase db = connection();
    return {countOf(db, QStringLiteral("motivations")), countOf(db, QStringLiteral("targets")),
            countOf(db, QStringLiteral("groups")), countOf(db, QStringLiteral("questions")),
            countOf(db, QStringLiteral("answers"))};
}
