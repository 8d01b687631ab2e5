/*
 * Binds each dialog flow to its window, moved into the callable so it outlives the argument; the
 * question and answer flows also hold a database handle, the title flow needs none.
 */
#include "core/questions/questiondialogflows.h"

QuestionDialogs questionDialogFlows(const QSqlDatabase &db, QuestionDialogWindows windows)
{
    QuestionDialogs dialogs;
    dialogs.question = [db, question = std::move(windows.question)](QuestionValues &values) {
        return ExecuteQuestionDialog(db, values, question);
    };
    dialogs.listTitle = [listTitle = std::move(windows.listTitle)](ListTitleState &state) {
        return EditListTitle(state, listTitle);
    };
    dialogs.answer = [db, answer = std::move(windows.answer)](AnswerValues &values) {
        return ExecuteAnswerDialog(db, values, answer);
    };
    return dialogs;
}
