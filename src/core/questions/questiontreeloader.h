#pragma once

#include "core/questions/questiontreemodel.h"

#include <QSqlDatabase>

#include <vector>

// Reads the content of one group as the question tree shows it: the group's questions and lists
// in their order, each list's members, each question's answers. One query for the group's rows
// and two prepared ones, reused for every list and every question.
class QuestionTreeLoader
{
public:
    explicit QuestionTreeLoader(const QSqlDatabase &db) : m_db(db) {}

    // The rows of the group, top level first, each with the rows under it.
    std::vector<QuestionTreeModel::LoadedRow> read(int groupKey);

private:
    QSqlDatabase m_db;
};
