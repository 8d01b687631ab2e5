#include "core/store/contentdatabase.h"

#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QFileInfo>
#include <QSqlError>

namespace {

const QString DbVer = QStringLiteral("dbver");

// SQLite has no "add column if not exists": look the column up first.
bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    try {
        QSqlQuery info = Sql::run(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.next()) {
            if (info.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
    } catch (const DatabaseError &) {
    }
    return false;
}

void addColumnIfMissing(const QSqlDatabase &db, const QString &table, const QString &column, const QString &type)
{
    if (!hasColumn(db, table, column))
        Sql::tryRun(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
}

int readVersion(const QSqlDatabase &db)
{
    try {
        QSqlQuery q = Sql::run(db, QStringLiteral("select vcValue from sys where vcParam = 'dbver'"));
        if (!q.next()) {
            Sql::tryRun(db, QStringLiteral("insert into sys (vcParam, vcValue) values (:1,:2)"),
                        Sql::args(DbVer, QStringLiteral("0")));
            return 0;
        }
        bool ok = false;
        const int version = q.value(0).toString().toInt(&ok);
        return ok ? version : 0;
    } catch (const DatabaseError &) {
        return 0;
    }
}

void writeVersion(const QSqlDatabase &db, int version)
{
    Sql::tryRun(db, QStringLiteral("update sys set vcValue = :1 where vcParam = :2"),
                Sql::args(QString::number(version), DbVer));
}

}

ContentDatabase::Outcome ContentDatabase::openOrCreate(const QString &filePath)
{
    const bool isNew = !QFileInfo::exists(filePath);

    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ConnectionName));
    db.setDatabaseName(filePath);

    if (isNew) {
        if (!db.open())
            throw DatabaseError(db.lastError().text());
        attachMemory(db);
        createSchema(db);
        return Outcome::Created;
    }

    // An existing file that cannot be opened passes the migration silently; the first real
    // query (the controller's) reports it.
    if (db.open()) {
        attachMemory(db);
        migrate(db);
    }
    return Outcome::Migrated;
}

QSqlDatabase ContentDatabase::connection()
{
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

void ContentDatabase::close()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return;
    Sql::forgetPrepared(QLatin1String(ConnectionName));
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
}

void ContentDatabase::attachMemory(const QSqlDatabase &db)
{
    Sql::tryRun(db, QStringLiteral("ATTACH DATABASE ':memory:' AS MEMORY"));
}

void ContentDatabase::createSchema(const QSqlDatabase &db)
{
    for (const TableDefinition &table : Schema::contentTables()) {
        Sql::run(db, table.createStatement);
        Sql::runScript(db, table.indexScript);
    }
}

int ContentDatabase::migrate(const QSqlDatabase &db)
{
    Sql::tryRun(db, QStringLiteral("create table if not exists sys ( vcParam varchar(100), vcValue varchar(100))"));

    int version = readVersion(db);

    if (version < 1) {
        addColumnIfMissing(db, QStringLiteral("groups"), QStringLiteral("vcGroupCaption"), QStringLiteral("varchar(200)"));
        addColumnIfMissing(db, QStringLiteral("answers"), QStringLiteral("iOrder"), QStringLiteral("integer"));
        addColumnIfMissing(db, QStringLiteral("questions"), QStringLiteral("iCommunity"), QStringLiteral("integer"));
        // Widening the two question texts to 800 characters needs nothing: SQLite keeps text of any length.
        version = 1;
        writeVersion(db, version);
    }
    if (version < 2) {
        addColumnIfMissing(db, QStringLiteral("groups"), QStringLiteral("iCommunity"), QStringLiteral("integer"));
        version = 2;
        writeVersion(db, version);
    }
    return version;
}
