#pragma once

#include "core/communities/autocommunitynode.h"

#include <QSqlDatabase>
#include <functional>
#include <vector>

// Gives every set of equal questions without a community identifier one new identifier of its
// own. Two questions are equal when their comparison keys are equal without regard to case, they
// have as many answers, and the answers at each position have equal answer keys, again without
// regard to case; female texts take no part.
//
// The outcome is that of comparing every question with every later one in tree order: sets are
// numbered in the order of their first member, from the largest identifier in use plus 1, and a
// question equal to no other keeps 0. It is reached in linear time by bucketing the questions on
// a hash of what equality looks at and confirming equality only within a bucket.
class QuestionLinking
{
public:
    // Told the status text "<question>..." of the question in hand, now and then (a few hundred
    // times however many questions there are), so that a window can show it and repaint.
    using Progress = std::function<void(const QString &status)>;

    struct Assignment
    {
        int key = 0;       // iQuestionID
        int community = 0; // the identifier it receives
    };

    explicit QuestionLinking(const QSqlDatabase &db) : m_db(db) {}

    // Links the questions (the ones without identifier, in tree order): reads the largest
    // identifier in use and writes every new identifier in one transaction, so a failure leaves
    // all identifiers as they were. Gives the number of questions written. Throws DatabaseError.
    int link(const std::vector<AutoCommunityNode> &questions, const Progress &progress = {});

    // The identifiers the questions receive, numbering from largest + 1, in tree order; a
    // question that receives none is not listed.
    static std::vector<Assignment> identifiers(const std::vector<AutoCommunityNode> &questions, int largest,
                                               const Progress &progress = {});

    // What equal questions share: the male text with every blank removed, lower-cased, trimmed.
    static QString questionKey(const QString &maleText);
    // The same of an answer's male text (blanks removed, trimmed, lower-cased).
    static QString answerKey(const QString &maleText);

private:
    QSqlDatabase m_db;
};
