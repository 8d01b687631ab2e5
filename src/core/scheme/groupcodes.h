#pragma once

#include "core/store/contentchange.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// Group codes and the jumps that name them. An answer leads to another group by that group's
// code (answers.vcGoto, spaces around it ignored, as the runner and the check read it), so a
// group that gets a new code, or a copy of a group, has to take the jumps along.
namespace GroupCodes {

// The next code no group has: counting on from the newest group's code (a number), or from
// 2000 when it is none. Codes made in sequence thus find a free one at the first try. A code in
// `reserved` counts as taken (codes about to be written). Throws DatabaseError.
QString nextFree(const QSqlDatabase &db, const QSet<QString> &reserved = {});

// Some group has this code (exactly as stored).
bool isTaken(const QSqlDatabase &db, const QString &code);

// The answers whose jump leads to `code`, in key order. groupKey > 0 keeps only the answers of
// that group's questions (the members of its lists included). Throws DatabaseError.
QList<int> jumpsTo(const QSqlDatabase &db, const QString &code, int groupKey = 0);

// Makes those answers (see jumpsTo) lead to `to` instead, and gives them as changed rows, each
// with its question, for the caller to announce once its step is stored. Nothing is changed when
// `from` and `to` are the same after trimming. Throws DatabaseError.
ContentChanges rewriteJumps(const QSqlDatabase &db, const QString &from, const QString &to, int groupKey = 0);

}
