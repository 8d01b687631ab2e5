#pragma once

#include "core/questions/questiondialogs.h"

class Prompts;
class QuestionEditor;

// The commands of the question tree, each dispatching on the focused row: which dialog opens,
// with what, and which change of the editor follows when it is confirmed.
class QuestionCommands
{
public:
    QuestionCommands(QuestionEditor &editor, Prompts &prompts) : m_editor(editor), m_prompts(prompts) {}

    // "Добавить": a question after the focused one (of its type, in its list), into a focused
    // list, or into the group; on an answer the same as Nest.
    void addQuestionCommand(const QuestionDialogs &dialogs);
    // Insert: a question with no type chosen, not into a focused list.
    void addQuestionWithoutTypeCommand(const QuestionDialogs &dialogs);
    // "Вложить": a question into a focused list, an answer under a focused question (or beside a
    // focused answer); with nothing focused the answer dialog opens and its result is dropped.
    void nestCommand(const QuestionDialogs &dialogs);
    // "Добавить List".
    void addListCommand(const QuestionDialogs &dialogs);
    // "Править": the dialog of the focused row's kind, then the row takes the new values.
    void editQuestionItemCommand(const QuestionDialogs &dialogs);
    // "Удалить": asks first; only Yes deletes.
    void deleteQuestionItemCommand();

private:
    void addQuestion(const QuestionDialogs &dialogs, const QString &defaultType, bool intoList);
    void addAnswer(const QuestionDialogs &dialogs);

    QuestionEditor &m_editor;
    Prompts &m_prompts;
};
