#pragma once

#include "core/scoring/scalestore.h"

#include <QList>
#include <QString>

// Items of a test taken out of one database to go into another place (of the same database or
// another one): groups with their questions, lists and answers, or questions, or answers; the
// scales their answers name, by name; and the author's answer sets. Nothing in it is a key of
// the database it came from.
struct FragmentAnswer
{
    QString code;
    QString male;
    QString female;
    QString calculation;
    QString gotoCode;
    QString scale;

    bool operator==(const FragmentAnswer &) const = default;
};

struct FragmentQuestion
{
    bool list = false;
    QString male;
    QString female;
    QString type;
    QString community;
    QList<FragmentAnswer> answers;
    // A list's questions.
    QList<FragmentQuestion> members;

    bool operator==(const FragmentQuestion &other) const;
};

// Out of the struct: a list of the struct compares only once the struct is complete.
inline bool FragmentQuestion::operator==(const FragmentQuestion &other) const
{
    return list == other.list && male == other.male && female == other.female && type == other.type
           && community == other.community && answers == other.answers && members == other.members;
}

struct FragmentGroup
{
    QString code;
    QString title;
    QString instruction;
    bool canExit = false;
    QList<FragmentQuestion> questions;

    bool operator==(const FragmentGroup &) const = default;
};

struct AnswerSet
{
    QString name;
    QList<FragmentAnswer> answers;

    bool operator==(const AnswerSet &) const = default;
};

struct Fragment
{
    enum Kind { Groups, Questions, Answers };

    Kind kind = Groups;
    // Exactly one of these is filled, by kind.
    QList<FragmentGroup> groups;
    QList<FragmentQuestion> questions;
    QList<FragmentAnswer> answers;
    QList<RScaleData> scales;
    QList<AnswerSet> answerSets;

    bool isEmpty() const { return groups.isEmpty() && questions.isEmpty() && answers.isEmpty(); }
};
