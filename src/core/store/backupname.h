#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The name of a copy of the database: "database-<ddmmyyyy_hhnnss>.abs" for the first copy of a
// second, "database-<ddmmyyyy_hhnnss>-2.abs", "-3", ... for the ones after it, so that two copies
// made within one second never share a name. Copies sort by their stamp, then by that number.
class BackupName
{
public:
    BackupName(const QDateTime &stamp, int number = 1);

    // The name of a copy of ours; nothing for any other file name.
    static std::optional<BackupName> parse(const QString &fileName);

    QString fileName() const;
    const QDateTime &stamp() const { return m_stamp; }
    int number() const { return m_number; }
    // The next name within the same second.
    BackupName next() const { return BackupName(m_stamp, m_number + 1); }
    bool sameSecond(const BackupName &other) const;

    // Older first.
    bool operator<(const BackupName &other) const;

private:
    QDateTime m_stamp;
    int m_number;
};
