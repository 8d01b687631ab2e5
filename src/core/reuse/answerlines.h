#pragma once

#include "core/reuse/fragment.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers typed or pasted as lines of text, one answer per line: its text, optionally followed
// by a TAB and its calculation, and another TAB and its jump. Blank lines are skipped.
namespace AnswerLines {

struct Reading
{
    QList<FragmentAnswer> answers;
    // One line per line that cannot be an answer, naming it ("Строка 3: …").
    QStringList problems;
};

Reading read(const QString &text);

}

// What the dialog "Добавить ответы списком…" edits: the text of the lines; the preview is
// AnswerLines::read of it.
struct AnswerLinesState
{
    QString text;
};
