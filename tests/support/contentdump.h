#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Every row of the content tables and every sequence, as lines "table rowid values": two dumps
// are equal exactly when the content is. Each value is written as quote() gives it, so an
// integer and the same digits as text, or NULL and an empty text, never compare equal.
QStringList contentDump(const QSqlDatabase &db);

// The same of a database file, read through a read-only connection of its own.
QStringList contentDumpOfFile(const QString &path);
