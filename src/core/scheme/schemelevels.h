#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

// The four level queries of one walk over the scheme: 1 motivations, 2 targets, 3 groups,
// 4 questions. Each level keeps its own statement prepared, so a walk reopens a child level once
// per parent without disturbing the parent level it is walking. A walk makes its own and no one
// else moves them.
class SchemeLevels
{
public:
    explicit SchemeLevels(const QSqlDatabase &db);

    // Every row of a level (questions ordered by iOrder), on the first row.
    QSqlQuery &OpenLevel(int level);
    // The rows of a level under one parent, on the first row; levels 1 to 3 in the table's
    // natural order, questions by iOrder. Level 1 has no parent and takes every motivation.
    QSqlQuery &OpenChildren(int level, int parentKey);

    QSqlQuery &query(int level);
    // Lets go of every open statement (before a table is dropped).
    void close();

private:
    QSqlQuery &open(int level, const QString &statement, bool withParent, int parentKey);

    QSqlQuery m_levels[4];
};
