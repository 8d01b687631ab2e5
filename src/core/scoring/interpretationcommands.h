#pragma once

#include "core/scoring/interpretationdialog.h"
#include "core/scoring/interpretationstore.h"

#include <QSqlDatabase>
#include <QString>

class Prompts;

// The commands of the target page's interpretations ("Добавить", "Править", "Удалить"). The page
// hands in the row of the grid that is current (-1 none) and makes current the row each command
// gives back: after a change the same row number as before, within the rows there are now (-1
// when there are none); without a change the row it was given.
class InterpretationCommands
{
public:
    InterpretationCommands(const QSqlDatabase &db, InterpretationStore &store, Prompts &prompts);

    // targetKey is the key of the scheme tree's focused node when that node is a target, -1
    // otherwise: adding and editing do nothing without one. The motivation key goes to the
    // dialog as it is. Each may throw DatabaseError.
    int addInterpretation(int targetKey, int motivationKey, int currentRow, const InterpretationDialogEditor &editor);
    int editInterpretation(int targetKey, int motivationKey, int currentRow, const InterpretationDialogEditor &editor);
    // Asks first; needs a current row, not a target.
    int DeleteInterpretation(int currentRow);

    // The question before a delete: the name, and the text cut after 110 characters.
    static QString deleteQuestion(const QString &name, const QString &text);

private:
    int rowAfterChange(int remembered) const;

    QSqlDatabase m_db;
    InterpretationStore &m_store;
    Prompts &m_prompts;
};
