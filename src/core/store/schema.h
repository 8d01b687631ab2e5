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

constexpr int CurrentVersion = 2;

// The ten content tables in creation order.
const QList<TableDefinition> &contentTables();

// Content table names in creation order.
QStringList contentTableNames();

}
