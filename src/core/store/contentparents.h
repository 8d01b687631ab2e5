#pragma once

#include "core/store/contentchange.h"

#include <QSqlDatabase>
#include <QString>

// What holds a row of a content table, as the views group rows: a target's motivation, a
// group's target, a question's group (a list member's is its list's group), an answer's
// question, a scale's motivation, an interpretation's or comparison's target. Rows of the
// motivations and the dictionaries have no holder.
namespace ContentParents {

// The holder's key of the stored row; 0 when the table has no holders, -1 when there is no such
// row. Throws DatabaseError.
int parentOf(const QSqlDatabase &db, const QString &table, int key);

// The change of a row as it is to be announced: an inserted or changed row with its holder as
// stored now; a removed row with the holder given (0: unknown). Throws DatabaseError.
ContentChange change(const QSqlDatabase &db, ContentChange::Kind kind, const QString &table, int key, int removedFrom = 0);

}
