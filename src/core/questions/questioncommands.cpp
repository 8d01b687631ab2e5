#include "core/questions/questioncommands.h"

#include "core/prompts/prompts.h"
#include "core/questions/questioncaptions.h"
#include "core/questions/questioneditor.h"

void QuestionCommands::addQuestion(const QuestionDialogs &dialogs, const QString &defaultType, bool intoList)
{
    QString male;
    QString female;
    QString type = defaultType;
    int community = 0;
    if (dialogs.question(-1, male, female, community, type))
        m_editor.AddQuestion(male, female, intoList, community, type);
}

void QuestionCommands::addAnswer(const QuestionDialogs &dialogs)
{
    QString code;
    QString male;
    QString female;
    QString calculation;
    QString gotoCode;
    int scaleKey = -1;
    if (!dialogs.answer(code, male, female, scaleKey, calculation, gotoCode))
        return;
    // With no focused row there is no question to add to: the answer is dropped.
    m_editor.AddAnswer(m_editor.focusedRow(), code, scaleKey, calculation, gotoCode, female, male);
}

void QuestionCommands::AddQuestionCommand(const QuestionDialogs &dialogs)
{
    const RQuestionTreeRow focused = m_editor.tree().row(m_editor.focusedRow());
    switch (focused.RowKind) {
    case RQuestionTreeRow::Answer:
        NestCommand(dialogs);
        return;
    case RQuestionTreeRow::List:
        addQuestion(dialogs, QStringLiteral("single"), true);
        return;
    case RQuestionTreeRow::Question:
        // Not into a list by name: a focused member takes the new question into its own list.
        addQuestion(dialogs, focused.QuestionType, false);
        return;
    default:
        addQuestion(dialogs, QStringLiteral("single"), false);
        return;
    }
}

void QuestionCommands::AddQuestionWithoutTypeCommand(const QuestionDialogs &dialogs)
{
    addQuestion(dialogs, QString(), false);
}

void QuestionCommands::NestCommand(const QuestionDialogs &dialogs)
{
    if (m_editor.tree().row(m_editor.focusedRow()).RowKind == RQuestionTreeRow::List)
        addQuestion(dialogs, QString(), true);
    else
        addAnswer(dialogs);
}

void QuestionCommands::AddListCommand(const QuestionDialogs &dialogs)
{
    QString title;
    if (dialogs.listTitle(title))
        m_editor.AddList(title);
}

void QuestionCommands::EditQuestionItemCommand(const QuestionDialogs &dialogs)
{
    const QModelIndex focused = m_editor.focusedRow();
    if (!focused.isValid())
        return;
    const RQuestionTreeRow row = m_editor.tree().row(focused);
    switch (row.RowKind) {
    case RQuestionTreeRow::List: {
        QString title = row.QuestionMale;
        if (dialogs.listTitle(title))
            m_editor.UpdateListTitle(row.RowID, title, QString());
        break;
    }
    case RQuestionTreeRow::Question: {
        QString male = row.QuestionMale;
        QString female = row.QuestionFemale;
        QString type = row.QuestionType;
        int community = 0;
        if (dialogs.question(row.RowID, male, female, community, type))
            m_editor.UpdateQuestion(row.RowID, male, community, type, female);
        break;
    }
    case RQuestionTreeRow::Answer: {
        QString code = row.AnswerCode;
        QString male = row.AnswerMale;
        QString female = row.AnswerFemale;
        QString calculation = row.AnswerCalc;
        QString gotoCode = row.AnswerGoto;
        int scaleKey = row.ScaleID;
        if (dialogs.answer(code, male, female, scaleKey, calculation, gotoCode))
            m_editor.UpdateAnswer(row.RowID, code, scaleKey, calculation, gotoCode, female, male);
        break;
    }
    default:
        break;
    }
    // Confirmed or not, every row is measured again.
    m_editor.tree().remeasure();
}

void QuestionCommands::DeleteQuestionItemCommand()
{
    const QModelIndex focused = m_editor.focusedRow();
    if (!focused.isValid())
        return;
    const RQuestionTreeRow row = m_editor.tree().row(focused);
    const QString caption = QStringLiteral("Подтверждение");
    switch (row.RowKind) {
    case RQuestionTreeRow::Question:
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
