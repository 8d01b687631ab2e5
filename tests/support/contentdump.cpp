/*
 * Turns a content database into a list of text lines in a fixed order, so that two states can be
 * compared as string lists. Tables come from the schema and column names from the database itself,
 * so an added column joins the dump without a change here. The file variant wraps the same dump in
 * a short-lived connection with a unique name.
 */
#include "contentdump.h"

#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

QStringList contentDump(const QSqlDatabase &db)
{
    QStringList lines;
    for (const QString &table : Schema::contentTableNames()) {
        QStringList columns;
        QSqlQuery info = Sql::run(db, QStringLiteral("SELECT name FROM pragma_table_info(:1, 'main')"), Sql::args(table));
        while (info.next())
            columns << QStringLiteral("quote(\"%1\")").arg(info.value(0).toString());
        // Columns a and b give quote("a")||'|'||quote("b"), one text per row. Without quote() a
        // single NULL would make the whole joined text NULL.
        QSqlQuery rows = Sql::run(db, QStringLiteral("SELECT rowid, %1 FROM main.\"%2\" ORDER BY rowid")
                                          .arg(columns.join(QLatin1String("||'|'||")), table));
        while (rows.next())
            lines << table + QLatin1Char(' ') + rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toString();
    }
    // Where a table's sequence row stands in sqlite_sequence means nothing; its value does.
    QSqlQuery sequences = Sql::run(db, QStringLiteral("SELECT name||'='||seq FROM main.sqlite_sequence ORDER BY name"));
    while (sequences.next())
        lines << QStringLiteral("sqlite_sequence ") + sequences.value(0).toString();
    return lines;
}

QStringList contentDumpOfFile(const QString &path)
{
    const QString name = QStringLiteral("dump-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList dump;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        dump = contentDump(db);
        Sql::forgetPrepared(name);
        db.close();
    }
    // Qt wants no QSqlDatabase copy alive when a connection is removed, hence the block that ends
    // db's life first.
    QSqlDatabase::removeDatabase(name);
    return dump;
}
