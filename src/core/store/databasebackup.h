#pragma once

#include "core/store/backupsettings.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Copies of the content database taken before something replaces much of the test at once (an
// import, a restore, clearing every community), so that months of work survive a wrong step:
// "backups/database-<ddmmyyyy_hhnnss>.abs" beside the database file (see BackupName), the newest
// few kept.
class DatabaseBackup
{
public:
    static constexpr int Kept = BackupSettings::DefaultKept;
    using Clock = std::function<QDateTime()>;

    explicit DatabaseBackup(const QSqlDatabase &database, Clock clock = &QDateTime::currentDateTime, int kept = Kept);

    // The copy an operation that replaces or deletes many rows at once makes before it starts,
    // keeping as many copies as the author's setting says. Returns the copy's path; throws
    // OperationError as make() does, and then the operation must not go on.
    static QString beforeWholesaleChange(const QSqlDatabase &database);

    // copy(), then prune(). Returns the copy's path.
    QString make();

    // Copies the open database, a consistent snapshot through SQLite's backup API, under a name
    // that no copy has yet: an existing copy is never replaced. Returns the copy's path. Throws
    // OperationError with the engine's or the file system's words when no complete copy could be
    // written; nothing is left of a failed one. Half copies that an earlier process left behind
    // (".part" files older than this process) are removed first.
    QString copy();

    // Removes the oldest copies beyond the number kept (by stamp, then by number); files that
    // are no copy of ours stay, and so does the copy this object made last.
    void prune();

    // The folder of the copies.
    QString folder() const;
    static QString folderOf(const QString &databaseFile);
    // The time a copy's name stands for; invalid for names that are no copy of ours.
    static QDateTime stampOf(const QString &fileName);

private:
    void removeLeftovers() const;
    void write(const QString &partial) const;

    QSqlDatabase m_database;
    Clock m_clock;
    int m_kept;
    QString m_made;
};
