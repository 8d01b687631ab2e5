#pragma once

#include <QString>
#include <QStringList>

// One node of the tree of all questions by community identifier: an identifier node (key -1)
// or a question node below one.
struct AutoCommunityNode
{
    int key = -1;          // iQuestionID; -1 for an identifier node
    int community = 0;     // the question's iCommunity (unset read as 0), or the identifier node's number
    bool isQuestion = false;
    QString text;          // what the tree shows in the question column (the first column for an identifier)
    QString targetName;
    QString targetText;
    QString groupCaption;  // trimmed
    QString groupName;     // trimmed
    QString comparisonKey; // what equal questions share; see QuestionLinking::questionKey
    // The answers, in answer order; the female texts only come along with the node.
    QStringList answersMale;
    QStringList answersFemale;

    int answerCount() const { return int(answersMale.size()); }
};
