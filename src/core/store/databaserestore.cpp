/*
 * Replaces the rows of the open database with those of a chosen backup copy. The path is checked
 * first, then the current content is copied aside, and only then are the tables refilled through
 * the open connection, so the database file itself is never swapped. All tables and their key
 * counters change within one transaction, committed as the last step. Old copies are pruned after
 * the attempt, whether it succeeded or not.
 */
#include "core/store/databaserestore.h"

#include "core/store/backupfile.h"
#include "core/store/backupname.h"
#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

OperationError refused(const QString &why)
{
    return OperationError(QStringLiteral("Копия не восстановлена: %1").arg(why));
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    QSqlQuery info = Sql::run(db, QStringLiteral("select name from pragma_table_info(:1)"), Sql::args(table));
    while (info.next())
        columns << info.value(0).toString();
    return columns;
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    return Sql::run(db, QStringLiteral("select 1 from sqlite_master where type = 'table' and name = :1"),
                    Sql::args(table))
        .next();
}

}

// The backup object works on the same connection, so its folder is the one beside this database.
DatabaseRestore::DatabaseRestore(const QSqlDatabase &database, DatabaseBackup::Clock clock, int kept)
    : m_database(database), m_backup(database, std::move(clock), kept)
{
}

void DatabaseRestore::check(const QString &path) const
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.isFile())
        throw refused(QStringLiteral("нет файла \"%1\"").arg(shown));
    const QString folder = m_backup.folder();
    // Canonical paths resolve symbolic links and "..", so two spellings of the same folder compare
    // equal.
    if (file.absoluteDir().canonicalPath() != QDir(folder).canonicalPath())
        throw refused(QStringLiteral("файл \"%1\" не из папки резервных копий этой базы данных \"%2\"")
                          .arg(shown, QDir::toNativeSeparators(folder)));
    if (!BackupName::parse(file.fileName()))
        throw refused(QStringLiteral("\"%1\" — не имя резервной копии (database-ддммгггг_ччммсс.abs)").arg(file.fileName()));
    // Opened only once the place and the name have passed.
    const BackupFile copy(path);
    if (copy.damaged())
        throw refused(QStringLiteral("резервная копия \"%1\" повреждена: %2").arg(file.fileName(), copy.problem()));
}

QString DatabaseRestore::restore(const QString &path)
{
    check(path);
    // The copy of the current content must not push the chosen copy out before it is read: the
    // oldest copies go only once the restore is over.
    const QString before = m_backup.copy();
    try {
        // The copy's object stays alive for the whole transfer, since its connection is what the
        // rows are read from.
        const BackupFile copy(path);
        replaceContent(copy.connection());
    } catch (const OperationError &error) {
        // DatabaseError lands here too, being an OperationError. The copy made above survives this
        // prune, as the one m_backup made last.
        m_backup.prune();
        throw refused(error.text());
    }
    m_backup.prune();
    return before;
}

void DatabaseRestore::replaceContent(const QSqlDatabase &source)
{
    const QStringList tables = Schema::contentTableNames();
    Sql::Transaction transaction(m_database);
    for (const QString &table : tables) {
        // Only the columns both sides have: a column the copy lacks stays empty, as the migration
        // of an older file leaves it.
        const QStringList theirs = columnsOf(source, table);
        QStringList columns;
        // Names and order come from the open database: with a, b, c here and A, c in the copy, the
        // list is a, c. The select and the insert share it, which keeps values and columns
        // aligned.
        for (const QString &column : columnsOf(m_database, table)) {
            if (theirs.contains(column, Qt::CaseInsensitive))
                columns << column;
        }
        Sql::run(m_database, QStringLiteral("delete from main.\"%1\"").arg(table));
        QSqlQuery rows(source);
        // Rows are read once in order, so the driver need not cache a large table.
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("select %1 from \"%2\"").arg(quotedList(columns), table)))
            throw DatabaseError(Sql::errorText(rows.lastError()));
        QSqlQuery insert(m_database);
        QStringList markers;
        for (int i = 1; i <= columns.size(); ++i)
            markers << Sql::placeholder(i);
        // Prepared once per table and executed again for each row with new values.
        if (!insert.prepare(QStringLiteral("insert into main.\"%1\" (%2) values (%3)")
                                .arg(table, quotedList(columns), markers.join(QStringLiteral(", ")))))
            throw DatabaseError(Sql::errorText(insert.lastError()));
        while (rows.next()) {
            // Placeholders count from 1, result columns from 0.
            for (int i = 0; i < columns.size(); ++i)
                insert.bindValue(Sql::placeholder(i + 1), rows.value(i));
            if (!insert.exec())
                throw DatabaseError(Sql::errorText(insert.lastError()));
        }
        // next() returns false on a read error as well as at the end; without this check a table
        // read halfway would be committed as complete.
        if (rows.lastError().isValid())
            throw DatabaseError(Sql::errorText(rows.lastError()));
    }

    // The keys go on from where the copy's went, not from the replaced content's.
    for (const QString &table : tables)
        Sql::run(m_database, QStringLiteral("delete from main.sqlite_sequence where name = :1"), Sql::args(table));
    // SQLite creates this table only once a table with AUTOINCREMENT exists. Inserting rows moves
    // the counters too, so they are set after all rows are in: if the copy's highest key is 38 but
    // its counter 40, the next new key is 41, not 39.
    if (hasTable(source, QStringLiteral("sqlite_sequence"))) {
        QSqlQuery sequences = Sql::run(source, QStringLiteral("select name, seq from sqlite_sequence"));
        while (sequences.next()) {
            const QString name = sequences.value(0).toString();
            if (tables.contains(name))
                Sql::run(m_database, QStringLiteral("insert into main.sqlite_sequence (name, seq) values (:1, :2)"),
                         Sql::args(name, sequences.value(1).toLongLong()));
        }
    }
    transaction.commit();
}
