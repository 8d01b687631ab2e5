#pragma once

#include <QSqlDatabase>
#include <QString>

class Prompts;

namespace TestXmlWriter {

// Writes the whole test in the database to one test XML document at path: windows-1251, the
// declaration line first, one element per line indented by depth, CR LF line ends. The
// document is written under a temporary name beside path and renamed to path only when it is
// complete, so a failure leaves no file at path (and an older file there stays as it was).
// Takes one progress step per unit of work; the caller has started the progress window.
// Throws OperationError (DatabaseError for the database) with the failure's own text.
void WriteTestXml(const QSqlDatabase &db, Prompts &prompts, const QString &path);

// The amount of work the export of this database takes, for the progress window:
// 2 + 2·M + 2·M·T + 2·M·T·G with M, T, G the row counts of motivations, targets and groups.
int estimateWork(const QSqlDatabase &db);

}
