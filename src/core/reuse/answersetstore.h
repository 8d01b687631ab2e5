#pragma once

#include "core/reuse/fragment.h"

#include <QSqlDatabase>
#include <QStringList>

// The author's named answer sets (table answersets, one row per answer of a set, in order).
// A set names its answers' scales by key in the table and by name everywhere else, so a set
// travels to another database with its scales.
class AnswerSetStore
{
public:
    explicit AnswerSetStore(const QSqlDatabase &db) : m_db(db) {}

    // The names of the sets, in alphabetical order (letter case aside).
    QStringList names();
    // Every set, in the order of names().
    QList<AnswerSet> all();
    // The set of that name (letter case aside); an empty name when there is none.
    AnswerSet load(const QString &name);
    // The name as stored of the set of that name, letter case aside; empty when there is none.
    QString storedName(const QString &name);
    // Replaces the set of the same name (letter case aside) or adds it. A scale name the
    // database has no scale for is stored as no scale. Throws DatabaseError.
    void save(const AnswerSet &set);

private:
    QSqlDatabase m_db;
};
