#pragma once

#include <QSqlDatabase>

// Fills a content database with a test of a chosen size, for benchmarks: M motivations, each
// with T targets of G groups of Q rows of A answers. Every table gets rows: each motivation has
// scales that the answers score into, each target interpretations of the three kinds and
// comparisons with an OR group, each group one question list (two members) among its Q rows,
// and the dictionaries name what is used. Motivations carry the condition that names them, as
// the editor's exports expect. The whole fill runs in one transaction.
struct FixtureSize
{
    int motivations = 1;
    int targets = 1;
    int groups = 1;
    int questions = 1;
    int answers = 1;
    int scalesPerMotivation = 4;
};

namespace FixtureGenerator {

// Throws DatabaseError when a statement fails. The database must hold the schema already.
void fill(const QSqlDatabase &db, const FixtureSize &size);

// The number of rows fill() writes for that size, over all tables.
qint64 rowCount(const FixtureSize &size);

}
