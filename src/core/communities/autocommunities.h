#pragma once

#include "core/communities/autocommunitymodel.h"
#include "core/communities/communityfilter.h"
#include "core/communities/questionlinking.h"

#include <QSqlDatabase>
#include <QStringListModel>

class Prompts;

// The window of all questions by community identifier, without the window: the tree and its
// filter, the answer list of the question in hand, the status texts, and the two commands that
// link equal questions and clear every question identifier. Database errors throw DatabaseError.
class AutoCommunities
{
public:
    AutoCommunities(const QSqlDatabase &db, Prompts &prompts);

    AutoCommunityModel &model() { return m_model; }
    // What the tree shows: the model filtered on the question column.
    CommunityFilter &filter() { return m_filter; }
    // The male texts of the answers of the question selected last.
    QStringListModel &answers() { return m_answers; }

    // Reads every question with its target, group and answers anew (the hourglass meanwhile).
    void fill();

    // Gives the questions without identifier that are equal to one another new identifiers and
    // fills the tree again; false, with nothing done, when no question lacks an identifier.
    bool linkCommonQuestions(const QuestionLinking::Progress &progress = {});

    // After the person agrees, sets every question identifier to 0 and fills the tree again;
    // false when the person said No.
    bool clearCommunities();

    // The node at index (of the model or of the filter) has become the selected one: a question
    // shows its answers in the answer list, an identifier leaves the list as it was. Gives the
    // texts of the three status panels; nothing for an invalid index.
    QStringList select(const QModelIndex &index);

    static QStringList statusTexts(const AutoCommunityNode &node);

private:
    QSqlDatabase m_db;
    Prompts &m_prompts;
    AutoCommunityModel m_model;
    CommunityFilter m_filter;
    QStringListModel m_answers;
};
