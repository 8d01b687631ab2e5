#pragma once

#include <QSqlDatabase>

struct WalkCourse;

// Reads what the results of a walk are made of from the database: the scales with their captions,
// and every target with its interpretation items in creation order. Throws DatabaseError.
namespace WalkContentReader {

void read(const QSqlDatabase &db, WalkCourse &course);

}
