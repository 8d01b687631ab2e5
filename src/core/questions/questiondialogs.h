#pragma once

#include "core/questions/listtitle.h"

#include <QString>
#include <functional>

// A question as its dialog takes and gives it: the key (-1 for a new one) in; the two texts and
// the type code in and out; the community out (0 for none).
struct QuestionValues
{
    int key = -1;
    QString male;
    QString female;
    int community = 0;
    QString type;
};

// An answer as its dialog takes and gives it, every value in and out; scaleKey -1 for none. The
// code is never shown and comes back as it went in.
struct AnswerValues
{
    QString code;
    QString male;
    QString female;
    int scaleKey = -1;
    QString calculation;
    QString gotoCode;
};

// The three dialogs the question tree's commands open, each as the caller sees it: the values in,
// the person's values out, true when confirmed. The window binds them to the dialogs' own flows;
// a test binds them to a script.
struct QuestionDialogs
{
    std::function<bool(QuestionValues &)> question;
    // The list's title in and out; the flow sets the caption.
    std::function<bool(ListTitleState &)> listTitle;
    std::function<bool(AnswerValues &)> answer;
};
