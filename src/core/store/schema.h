#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One content table of the database file: its create statement and its index script
// (one CREATE INDEX per line, run together after the table).
struct TableDefinition
{
    QString name;
    QString createStatement;
    QString indexScript;
};

namespace Schema {

constexpr int CurrentVersion = 3;

// The ten content tables in creation order.
const QList<TableDefinition> &contentTables();

// Content table names in creation order.
QStringList contentTableNames();

// The author's named answer sets, one row per answer of a set. They are the author's library
// rather than the test: an import of a test replaces the content tables and leaves them alone.
const TableDefinition &answerSetTable();

// The tables whose changes the edit history records: the content tables and the answer sets.
QStringList recordedTableNames();

}
