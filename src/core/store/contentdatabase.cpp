#include "core/store/contentdatabase.h"

#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <utility>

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

namespace {

enum class FileState { Ours, Blank, Foreign, Unreadable };

// What an existing file holds. A file that is no SQLite file at all reads as Unreadable and is
// left to the migration, which passes it silently, and to the first real query, which reports it.
FileState stateOf(const QSqlDatabase &db)
{
    QStringList tables;
    try {
        QSqlQuery q = Sql::run(db, QStringLiteral("select name from main.sqlite_master where type = 'table'"));
        while (q.next())
            tables << q.value(0).toString();
    } catch (const DatabaseError &) {
        return FileState::Unreadable;
    }
    const QStringList content = Schema::contentTableNames();
    bool ours = false;
    bool foreign = false;
    for (const QString &table : std::as_const(tables)) {
        if (content.contains(table, Qt::CaseInsensitive))
            ours = true;
        else if (table.compare(QStringLiteral("sys"), Qt::CaseInsensitive) != 0
                 && !table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            foreign = true;
    }
    if (ours)
        return FileState::Ours;
    return foreign ? FileState::Foreign : FileState::Blank;
}

}

ContentDatabase::Outcome ContentDatabase::openOrCreate(const QString &filePath)
{
    const QFileInfo file(filePath);
    const bool isNew = !file.exists();
    if (file.exists() && !file.isFile())
        throw DatabaseError(QStringLiteral("Не удалось открыть базу данных \"%1\": это не файл").arg(filePath));
    if (file.exists()) {
        QFile probe(filePath);
        if (!probe.open(QIODevice::ReadOnly))
            throw DatabaseError(
                QStringLiteral("Не удалось открыть базу данных \"%1\": %2").arg(filePath, probe.errorString()));
    }

    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ConnectionName));
    db.setDatabaseName(filePath);

    if (isNew) {
        if (!db.open())
            throw DatabaseError(db.lastError().text());
        prepareConnection(db);
        createNewSchema(db);
        return Outcome::Created;
    }

    // An existing file that cannot be opened passes the migration silently; the first real
    // query (the controller's) reports it.
    if (db.open()) {
        switch (stateOf(db)) {
        case FileState::Blank:
            // Empty (what a crash while the file was being made leaves) or without a table of
            // ours: a new database, not one that fails every query afterwards.
            prepareConnection(db);
            createNewSchema(db);
            return Outcome::Created;
        case FileState::Foreign: {
            // Another program's data: nothing is written to it, not even the version.
            const QString name = QFileInfo(filePath).absoluteFilePath();
            db.close();
            db = QSqlDatabase();
            close();
            throw DatabaseError(
                QStringLiteral("Файл \"%1\" не является базой данных теста: в нём другие таблицы и нет ни одной таблицы теста")
                    .arg(name));
        }
        case FileState::Ours:
        case FileState::Unreadable:
            prepareConnection(db);
            migrate(db);
            break;
        }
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

void ContentDatabase::prepareConnection(const QSqlDatabase &db)
{
    Sql::tryRun(db, QStringLiteral("ATTACH DATABASE ':memory:' AS MEMORY"));
    // The history's log and the journals of statements that fire its triggers are temporary
    // files by default: copying or pasting a large group then wrote each of them out page by
    // page, hundreds of thousands of small writes. They are kept in memory instead.
    Sql::tryRun(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
    // A large test is tens of megabytes; the default cache of two holds too little of it for a
    // pass over every answer to stay linear.
    Sql::tryRun(db, QStringLiteral("PRAGMA main.cache_size = -65536"));
}

void ContentDatabase::createSchema(const QSqlDatabase &db)
{
    for (const TableDefinition &table : Schema::contentTables()) {
        Sql::run(db, table.createStatement);
        Sql::runScript(db, table.indexScript);
    }
    createAnswerSets(db);
}

void ContentDatabase::createAnswerSets(const QSqlDatabase &db)
{
    const TableDefinition &table = Schema::answerSetTable();
    if (!Sql::scalar(db, QStringLiteral("select name from main.sqlite_master where type = 'table' and name = :1"),
                     Sql::args(table.name))
             .isNull())
        return;
    Sql::run(db, table.createStatement);
    Sql::runScript(db, table.indexScript);
}

void ContentDatabase::createNewSchema(const QSqlDatabase &db)
{
    // All or nothing, and one write to the disk instead of one per table and index. (The
    // import makes the schema inside a transaction of its own.)
    Sql::Transaction transaction(db);
    createSchema(db);
    transaction.commit();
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
    if (version < 3) {
        try {
            createAnswerSets(db);
        } catch (const DatabaseError &) {
        }
        version = 3;
        writeVersion(db, version);
    }
    return version;
}
