#pragma once

#include <QSqlDatabase>
#include <QString>

// Storing questions, question lists and answers. The editor's commands and the import both go
// through here (by way of the controller), so a question is stored the same way whoever makes it.
class QuestionStore
{
public:
    explicit QuestionStore(const QSqlDatabase &db) : m_db(db) {}

    // A plain question of the group groupKey; gives its key, or -1 (nothing stored) for group -1.
    // lastPosition -1 reads the group's largest position; the question goes one after it.
    int InsertQuestion(const QString &male, const QString &female, int groupKey, int lastPosition,
                       const QString &type);

    // A list row of the group groupKey (listKey -1), or a member of the list listKey (groupKey
    // -1). A list goes one after lastPosition, as a question does (-1 reads the group's largest);
    // members carry no position. Gives the new key, or -1 when there is no group.
    int InsertListRow(const QString &male, const QString &female, int groupKey, int listKey, const QString &type,
                      int lastPosition = -1);

    // An answer of the question questionKey at the given position; gives its key, or -1 (nothing
    // stored) for question -1 (the question editor takes the focused row's question first).
    int InsertAnswer(const QString &code, const QString &male, int questionKey, int position, int scaleKey,
                     const QString &ifChecked, const QString &gotoCode, const QString &female);

private:
    int newQuestionKey();
    // The highest position among the group's rows; 0 when none has one.
    int lastPositionIn(int groupKey);

    QSqlDatabase m_db;
};
