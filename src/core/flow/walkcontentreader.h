#pragma once

#include <QSqlDatabase>

struct WalkCourse;

// Reads the test in the database as a walk needs it: the flow's groups with their questions
// (a list's members in its place, each carrying the list's caption) and options, the scales with
// their captions, and every target with its interpretation items in creation order. Throws
// DatabaseError.
namespace WalkContentReader {

WalkCourse read(const QSqlDatabase &db);

}
