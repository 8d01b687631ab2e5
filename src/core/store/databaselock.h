#pragma once

#include <QString>

#include <optional>

// The sign, beside the database file ("database.abs.lock"), that an editor has the database open:
// an exclusive flock on the file, which holds the editor's process id. Scripts that write ask for
// the holder first. The kernel lets go of the lock when the process ends however it ends, so a
// file left behind by a process that is gone blocks nobody.
class DatabaseLock
{
public:
    explicit DatabaseLock(const QString &databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Takes the lock for this process and writes its id into the file; false when another holder
    // has it or the file cannot be made (the editor then works without it).
    bool acquire();
    bool held() const { return m_fd >= 0; }

    // "<database>.lock".
    static QString pathOf(const QString &databasePath);
    // The process that holds the lock on that database (its id as the file gives it, 0 when the
    // file holds none yet); nothing when nobody holds it.
    static std::optional<qint64> holder(const QString &databasePath);

private:
    const QString m_path;
    int m_fd = -1;
};
