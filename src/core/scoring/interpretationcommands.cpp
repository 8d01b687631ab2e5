/*
 * Runs the add, edit and delete commands against the store: each checks its preconditions, lets
 * the person fill in the dialog or answer the prompt, and writes only after a yes. A refused or
 * cancelled command returns the row it was given. After a write the row number is fitted to the
 * store's list, so that step has to follow the store call.
 */
#include "core/scoring/interpretationcommands.h"

#include "core/prompts/prompts.h"

namespace {

const int ShownTextLength = 110;

}

InterpretationCommands::InterpretationCommands(const QSqlDatabase &db, InterpretationStore &store, Prompts &prompts)
    : m_db(db), m_store(store), m_prompts(prompts)
{
}

// Clamps to the rows there are now: deleting row 4 of 5 leaves 4 rows and gives 3, and a first
// item added with no current row (-1) gives 0.
int InterpretationCommands::rowAfterChange(int remembered) const
{
    const int rows = m_store.interpretations().rowCount();
    if (rows == 0)
        return -1;
    return qBound(0, remembered, rows - 1);
}

int InterpretationCommands::addInterpretation(int targetKey, int motivationKey, int currentRow,
                                              const InterpretationDialogEditor &editor)
{
    if (targetKey < 0)
        return currentRow;
    RInterpretationData item;
    item.InterpretationID = -1;
    if (!ExecuteInterpretationDialog(m_db, item, QStringLiteral("Создание интерпретации"), motivationKey, editor))
        return currentRow;
    m_store.InsertInterpretation(item, targetKey);
    return rowAfterChange(currentRow);
}

int InterpretationCommands::editInterpretation(int targetKey, int motivationKey, int currentRow,
                                               const InterpretationDialogEditor &editor)
{
    if (currentRow < 0 || currentRow >= m_store.interpretations().rowCount())
        return currentRow;
    // A local copy, because the dialog writes its values into the item even when it is cancelled;
    // returning early simply drops them.
    RInterpretationData item = m_store.interpretationAt(currentRow);
    if (targetKey < 0)
        return currentRow;
    if (!ExecuteInterpretationDialog(m_db, item, QStringLiteral("Редактирование интерпретации"), motivationKey,
                                     editor))
        return currentRow;
    m_store.UpdateInterpretation(item);
    return rowAfterChange(currentRow);
}

int InterpretationCommands::DeleteInterpretation(int currentRow)
{
    if (currentRow < 0 || currentRow >= m_store.interpretations().rowCount())
        return currentRow;
    const RInterpretationData item = m_store.interpretationAt(currentRow);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), deleteQuestion(item.Name, item.Text)))
        return currentRow;
    m_store.DeleteInterpretation(item.InterpretationID);
    return rowAfterChange(currentRow);
}

QString InterpretationCommands::deleteQuestion(const QString &name, const QString &text)
{
    // A text of 110 characters is shown whole; one of 111 is cut to 110 and gets the dots before
    // the question mark.
    const QString shown = text.size() > ShownTextLength ? text.left(ShownTextLength) + QStringLiteral("...") : text;
    return QStringLiteral("Вы действительно хотите удалить интерпретацию \"") + name + QStringLiteral("\", ") + shown
           + QLatin1Char('?');
}
