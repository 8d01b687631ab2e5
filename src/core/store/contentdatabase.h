#pragma once

#include <QSqlDatabase>
#include <QString>

// Opens the content database file, creating its schema when the file is new and bringing an
// existing file up to the current schema version otherwise.
class ContentDatabase
{
public:
    static constexpr const char *ConnectionName = "Database";

    enum class Outcome { Created, Migrated };

    // Binds the connection "Database" to the file and creates or migrates it. A failure while
    // creating a new file throws DatabaseError (the partly made file stays, and counts as an
    // existing file next time); every failure while migrating an existing file is silent.
    static Outcome openOrCreate(const QString &filePath);

    // The connection made by openOrCreate.
    static QSqlDatabase connection();

    // Closes and removes the connection "Database".
    static void close();

    // The connection's own set-up: the scratch database "MEMORY" beside the file, living as long
    // as the connection, temporary tables in memory and a page cache for a large test.
    static void prepareConnection(const QSqlDatabase &db);

    // Creates the ten content tables and the answer sets with their indexes on an open, empty database, inside the
    // caller's transaction.
    static void createSchema(const QSqlDatabase &db);
    // The table of the answer sets, unless the file has it.
    static void createAnswerSets(const QSqlDatabase &db);
    // The same in a transaction of its own.
    static void createNewSchema(const QSqlDatabase &db);

    // Guarded, cumulative migration: a failing statement is skipped and the version still
    // moves on, so a failed step is not retried. Returns the version reached.
    static int migrate(const QSqlDatabase &db);
};
