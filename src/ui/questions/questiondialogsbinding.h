#pragma once

#include "core/questions/questiondialogflows.h"

class QWidget;

// The windows of the question tree's three dialogs over parent, for the flows that run them.
// selectQuestionCommunity is the community tree the question dialog's "Дерево общности" opens,
// given the question's key and the community shown (-1 for none).
QuestionDialogWindows questionDialogWindows(QWidget *parent, QuestionCommunitySelector selectQuestionCommunity);
