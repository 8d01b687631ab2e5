/*
 * Turns each command on the question tree into a dialog or a confirmation prompt, followed by at
 * most one change made through the editor. The focused row is read afresh for each command that
 * depends on it, and its kind picks the branch. The dialogs fill plain value structs, which reach
 * the editor only when the dialog returns true. Adding goes through addQuestion and addAnswer,
 * which several commands share.
 */
#include "core/questions/questioncommands.h"

#include "core/prompts/prompts.h"
#include "core/questions/questioncaptions.h"
#include "core/questions/questioneditor.h"

void QuestionCommands::addQuestion(const QuestionDialogs &dialogs, const QString &defaultType, bool intoList)
{
    QuestionValues question;
    question.type = defaultType;
    // defaultType is only where the dialog starts: what is added is question.type as the dialog
    // leaves it.
    if (dialogs.question(question))
        m_editor.AddQuestion(question.male, question.female, intoList, question.community, question.type);
}

void QuestionCommands::addAnswer(const QuestionDialogs &dialogs)
{
    AnswerValues answer;
    if (!dialogs.answer(answer))
        return;
    // With no focused row there is no question to add to: the answer is dropped.
    m_editor.AddAnswer(m_editor.focusedRow(), answer.code, answer.scaleKey, answer.calculation, answer.gotoCode,
                       answer.female, answer.male);
}

void QuestionCommands::addQuestionCommand(const QuestionDialogs &dialogs)
{
    const RQuestionTreeRow focused = m_editor.tree().row(m_editor.focusedRow());
    switch (focused.RowKind) {
    case RQuestionTreeRow::Answer:
        // An answer is not a list, so nestCommand goes on to addAnswer and no question is made.
        nestCommand(dialogs);
        return;
    case RQuestionTreeRow::List:
        addQuestion(dialogs, QStringLiteral("single"), true);
        return;
    case RQuestionTreeRow::Question:
        // Not into a list by name: a focused member takes the new question into its own list.
        addQuestion(dialogs, focused.QuestionType, false);
        return;
    default:
        // Any other row kind starts from "single" as well, but outside a list.
        addQuestion(dialogs, QStringLiteral("single"), false);
        return;
    }
}

void QuestionCommands::addQuestionWithoutTypeCommand(const QuestionDialogs &dialogs)
{
    addQuestion(dialogs, QString(), false);
}

void QuestionCommands::nestCommand(const QuestionDialogs &dialogs)
{
    if (m_editor.tree().row(m_editor.focusedRow()).RowKind == RQuestionTreeRow::List)
        addQuestion(dialogs, QString(), true);
    else
        addAnswer(dialogs);
}

void QuestionCommands::addListCommand(const QuestionDialogs &dialogs)
{
    ListTitleState list;
    if (dialogs.listTitle(list))
        m_editor.AddList(list.title);
}

void QuestionCommands::editQuestionItemCommand(const QuestionDialogs &dialogs)
{
    const QModelIndex focused = m_editor.focusedRow();
    // Returning here also skips the remeasuring at the end.
    if (!focused.isValid())
        return;
    // The row is held as a copy, so RowID still names the row the dialog was opened for, even if
    // the focus moves meanwhile.
    const RQuestionTreeRow row = m_editor.tree().row(focused);
    switch (row.RowKind) {
    case RQuestionTreeRow::List: {
        ListTitleState list;
        // A list row carries its title in the field that holds a question's male text.
        list.title = row.QuestionMale;
        if (dialogs.listTitle(list))
            m_editor.UpdateListTitle(row.RowID, list.title, QString());
        break;
    }
    case RQuestionTreeRow::Question: {
        // Filled by position, so the order of the fields matters: the 0 is the community, which is
        // not taken from the row but left for the dialog to set.
        QuestionValues question{row.RowID, row.QuestionMale, row.QuestionFemale, 0, row.QuestionType};
        if (dialogs.question(question))
            m_editor.UpdateQuestion(row.RowID, question.male, question.community, question.type, question.female);
        break;
    }
    case RQuestionTreeRow::Answer: {
        // Filled by position: code, male text, female text, scale key, calculation, jump target.
        // UpdateAnswer below takes the female text before the male one, and as both are strings a
        // swap would still compile.
        AnswerValues answer{row.AnswerCode, row.AnswerMale, row.AnswerFemale,
                            row.ScaleID, row.AnswerCalc, row.AnswerGoto};
        if (dialogs.answer(answer))
            m_editor.UpdateAnswer(row.RowID, answer.code, answer.scaleKey, answer.calculation, answer.gotoCode,
                                  answer.female, answer.male);
        break;
    }
    default:
        break;
    }
    // Confirmed or not, every row is measured again.
    m_editor.tree().remeasure();
}

void QuestionCommands::deleteQuestionItemCommand()
{
    const QModelIndex focused = m_editor.focusedRow();
    if (!focused.isValid())
        return;
    const RQuestionTreeRow row = m_editor.tree().row(focused);
    const QString caption = QStringLiteral("Подтверждение");
    switch (row.RowKind) {
    case RQuestionTreeRow::Question:
        // The two texts are joined with nothing between them and cut only afterwards, so a male
        // text of 144 characters or more leaves none of the female text in the prompt.
        if (m_prompts.confirm(caption, QStringLiteral("Вы действительно хотите удалить вопрос \"")
                                           + QuestionCaptions::promptName(row.QuestionMale + row.QuestionFemale)
                                           + QStringLiteral("\"?")))
            m_editor.DeleteQuestion(row.RowID);
        break;
    case RQuestionTreeRow::Answer:
        if (m_prompts.confirm(caption, QStringLiteral("Вы действительно хотите удалить ответ \"")
                                           + QuestionCaptions::promptName(row.AnswerMale + row.AnswerFemale)
                                           + QStringLiteral("\"?")))
            m_editor.DeleteAnswer(row.RowID);
        break;
    case RQuestionTreeRow::List:
        if (m_prompts.confirm(caption, QStringLiteral("Вы действительно хотите удалить список?")))
            m_editor.DeleteList(row.RowID);
        break;
    default:
        break;
    }
}
