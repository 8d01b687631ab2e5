#pragma once

#include <QSqlDatabase>
#include <QString>

// What a copy of the database holds, as the list of copies shows it.
struct BackupCounts
{
    int motivations = 0;
    int targets = 0;
    int groups = 0;
    int questions = 0;
    int answers = 0;

    bool operator==(const BackupCounts &) const = default;
};

// A copy of the database opened read-only on a connection of its own for as long as this object
// lives; looking into a copy never changes it. The copy is checked on opening.
class BackupFile
{
public:
    explicit BackupFile(const QString &path);
    ~BackupFile();
    BackupFile(const BackupFile &) = delete;
    BackupFile &operator=(const BackupFile &) = delete;

    // Why the copy cannot be restored, in the author's words (no SQLite file, a table of the test
    // missing, PRAGMA integrity_check not "ok"); empty for a sound copy.
    const QString &problem() const { return m_problem; }
    bool damaged() const { return !m_problem.isEmpty(); }

    // Rows of the five levels; zeros for a damaged copy.
    BackupCounts counts() const;

    // The read-only connection, to read the content from.
    QSqlDatabase connection() const;

private:
    QString check() const;

    QString m_connectionName;
    QString m_problem;
};
