#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Walk;

// A walk played from written choices, "GROUP:OPTION[=VALUE],…", as the command line takes them.
// GROUP is the group's id as the export writes it ("1", "1101", "2000"); OPTION is the option's
// position among all options of that group, counted from 1 across its questions in order; VALUE
// is what is typed for an option of a value question (1 when left out).
//
// Each group the walk stands in takes the choices naming it from the head of the list; a choice
// naming another group while nothing is chosen here, or an option the group lacks, stops the play
// with a message. A group without options is passed by without a choice.
class WalkChoices
{
public:
    struct Choice
    {
        QString spelled;
        QString group;
        int option = 0;
        QString value;
    };

    // False, with the message, for a choice that is not written GROUP:OPTION.
    static bool parse(const QString &text, QList<Choice> *choices, QString *error);

    // Plays the choices from where the walk stands; lines get one line per group visited and one
    // per assignment made, in the order they happen, then what is shown at the end. False, with
    // the message, when a choice names no option of the group the walk stands in, or the walk
    // cannot go where the choices lead.
    static bool play(Walk &walk, const QList<Choice> &choices, QStringList *lines, QString *error);
};
