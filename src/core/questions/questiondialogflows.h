#pragma once

#include "core/questions/answerdialog.h"
#include "core/questions/listtitle.h"
#include "core/questions/questiondialog.h"
#include "core/questions/questiondialogs.h"

#include <QSqlDatabase>

// The windows of the question tree's three dialogs, each as its flow takes it.
struct QuestionDialogWindows
{
    QuestionDialogEditor question;
    ListTitleEditor listTitle;
    AnswerDialogEditor answer;
};

// The three dialogs of the question commands: each runs its own flow over db and shows the
// window given for it.
QuestionDialogs questionDialogFlows(const QSqlDatabase &db, QuestionDialogWindows windows);
