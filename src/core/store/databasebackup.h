#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Copies of the content database taken before something replaces the whole test (an import), so
// that months of work survive a wrong document: "backups/database-<ddmmyyyy_hhnnss>.abs" beside
// the database file, the newest few kept.
class DatabaseBackup
{
public:
    static constexpr int Kept = 10;
    using Clock = std::function<QDateTime()>;

    explicit DatabaseBackup(const QSqlDatabase &database, Clock clock = &QDateTime::currentDateTime);

    // Copies the open database, a consistent snapshot through SQLite's backup API, then removes the
    // oldest copies beyond Kept. Returns the copy's path. Throws OperationError with the engine's
    // or the file system's words when no complete copy could be written; nothing is left of a
    // failed one.
    QString make();

    // The folder of the copies.
    QString folder() const;
    // The time a copy's name stands for; invalid for names that are no copy of ours.
    static QDateTime stampOf(const QString &fileName);

private:
    void removeOldest();

    QSqlDatabase m_database;
    Clock m_clock;
};
