#pragma once

#include "core/store/databasebackup.h"

#include <QSqlDatabase>
#include <QString>

// Puts the content of a copy of the database (DatabaseBackup) back into the open database. The
// connection stays open and keeps its schema: the rows of the ten content tables and their
// sequences are replaced, columns the copy does not have yet (a copy of an older version) come in
// empty, as the migration adds them.
//
// The restore is not for the undo history: the caller turns the recording off around it
// (UndoLog::Suspend, which also forgets the history), then has every view read the content again
// (the notifier's reset); the copy made first is the way back.
class DatabaseRestore
{
public:
    explicit DatabaseRestore(const QSqlDatabase &database, DatabaseBackup::Clock clock = &QDateTime::currentDateTime,
                             int kept = DatabaseBackup::Kept);

    // Throws OperationError, in the author's words, unless path is a sound copy of this database:
    // a file in its folder of copies, with a copy's name, holding the tables of the test and
    // passing SQLite's integrity check. Only reads the copy.
    void check(const QString &path) const;

    // check(); then a copy of the current database, as an import makes one; then the content
    // replaced with the copy's in one transaction. Returns the path of the copy of the replaced
    // content. Throws OperationError; a refused copy or a failed replacement leaves the database
    // as it was.
    QString restore(const QString &path);

private:
    void replaceContent(const QSqlDatabase &source);

    QSqlDatabase m_database;
    DatabaseBackup m_backup;
};
