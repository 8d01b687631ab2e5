#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What an import from a spreadsheet will change, shown to the author before anything is
// written: every group the table names, whether it is made anew or has its questions replaced,
// and how many questions and answers it holds before and after. New groups go under the chosen
// target.
struct TableImportState
{
    struct Group
    {
        QString code;
        QString title;           // as the table gives it
        bool created = false;    // no group has the code yet
        bool retitled = false;   // an existing group whose title the table changes
        int questionsBefore = 0; // questions, lists and list members
        int answersBefore = 0;
        int questionsAfter = 0;
        int answersAfter = 0;
    };
    struct Target
    {
        int key = 0;
        QString caption; // "motivation / target"
        QString name;    // the target's name
    };

    QString file;
    int rows = 0; // rows of answers read, the header not counted
    QList<Group> groups;
    QList<Target> targets;
    int targetIndex = -1; // into targets; -1 none chosen

    bool createsGroups() const
    {
        for (const Group &g : groups) {
            if (g.created)
                return true;
        }
        return false;
    }
    // One line per group, in the table's order, as the preview and a script's log show it.
    QStringList summaryLines() const
    {
        QStringList lines;
        for (const Group &g : groups) {
            QString line = g.code + QStringLiteral(" «") + g.title + QStringLiteral("»: ");
            if (g.created)
                line += QStringLiteral("новая группа, вопросов %1, ответов %2").arg(g.questionsAfter).arg(g.answersAfter);
            else
                line += QStringLiteral("вопросы заменяются: вопросов было %1, станет %2; ответов было %3, станет %4")
                            .arg(g.questionsBefore)
                            .arg(g.questionsAfter)
                            .arg(g.answersBefore)
                            .arg(g.answersAfter)
                        + (g.retitled ? QStringLiteral("; название меняется") : QString());
            lines << line;
        }
        return lines;
    }
};

// The preview: true goes ahead with the import (into the target chosen in the state).
using TableImportEditor = std::function<bool(TableImportState &)>;
