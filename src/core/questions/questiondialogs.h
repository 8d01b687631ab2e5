#pragma once

#include <QString>
#include <functional>

// The three dialogs the question tree's commands open, each as the caller sees it: values in,
// the person's values out, true when confirmed. The window binds them to the dialogs' own flows;
// a test binds them to a script.
struct QuestionDialogs
{
    // A question (key -1 for a new one): texts and type code in and out, community out.
    std::function<bool(int key, QString &male, QString &female, int &community, QString &type)> question;
    // A list's title in and out.
    std::function<bool(QString &title)> listTitle;
    // An answer: every value in and out; scaleKey -1 for none.
    std::function<bool(QString &code, QString &male, QString &female, int &scaleKey, QString &calculation,
                       QString &gotoCode)>
        answer;
};
