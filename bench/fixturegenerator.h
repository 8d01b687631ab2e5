#pragma once

#include <QSqlDatabase>

// Fills a content database with a test of a chosen size, for benchmarks: M motivations, each
// with T targets of G groups of Q questions of A answers. Every text is distinct enough to look
// like an author's work, and the whole fill runs in one transaction.
struct FixtureSize
{
    int motivations = 1;
    int targets = 1;
    int groups = 1;
    int questions = 1;
    int answers = 1;
};

namespace FixtureGenerator {

// Throws DatabaseError when a statement fails. The database must hold the schema already.
void fill(const QSqlDatabase &db, const FixtureSize &size);

}
