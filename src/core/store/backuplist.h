#pragma once

#include "core/store/backupfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One copy of the database as the list of copies shows it.
struct BackupCopy
{
    QString fileName;
    QString path;
    // The time of the copy, from its name.
    QDateTime stamp;
    qint64 size = 0;
    BackupCounts counts;
    // Why it cannot be restored; empty for a sound copy.
    QString problem;

    bool damaged() const { return !problem.isEmpty(); }
};

namespace BackupList {

// The copies in a folder of copies, newest first (by stamp, then by number); files that are no
// copy of ours are left out. Each copy is opened read-only, checked and counted.
QList<BackupCopy> read(const QString &folder);

// The copies of the database file, beside it in "backups".
QList<BackupCopy> ofDatabase(const QString &databaseFile);

// One copy, read the same way.
BackupCopy describe(const QString &path);

}
