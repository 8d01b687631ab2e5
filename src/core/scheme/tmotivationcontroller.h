#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

class Prompts;

// The one object through which the editor reads and changes the scheme of the test. It works on
// the shared connection and keeps four long-lived level queries whose position changes with
// every call: no caller may rely on where they stand afterwards.
class TMotivationController
{
public:
    // Opens the motivations level at once, so a file that is not a usable database fails here
    // with DatabaseError. An invalid connection gives a warning and an empty controller.
    TMotivationController(const QSqlDatabase &database, Prompts &prompts);

    TMotivationController(const TMotivationController &) = delete;
    TMotivationController &operator=(const TMotivationController &) = delete;

    bool isEmpty() const { return !Database.isValid(); }

    // Level 1 motivations, 2 targets, 3 groups, 4 questions (ordered by iOrder).
    void OpenLevel(int level);
    // The rows of a level under one parent, positioned on the first row.
    void OpenChildren(int level, int parentKey);

    QSqlQuery &levelQuery(int level);

    QSqlDatabase Database;
    QSqlQuery qMotivations;
    QSqlQuery qTargets;
    QSqlQuery qGroups;
    QSqlQuery qQuestions;

    int LoadedGroupID = -1;
    int CurrentMotivationID = -1;
    int CurrentGroupID = 0;

private:
    void openQuery(QSqlQuery &query, const QString &statement, bool withParent, int parentKey);

    Prompts &m_prompts;
};
