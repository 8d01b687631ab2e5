#pragma once

#include "core/communities/communitychoice.h"
#include "core/questions/questiondialogs.h"

#include <QSqlDatabase>
#include <functional>

class QWidget;

// The three dialogs of the question tree's commands, each its flow over the connection shown in
// its window over parent. selectQuestionCommunity is the community tree the question dialog's
// "Дерево общности" opens, given the question's key and the community shown (-1 for none).
QuestionDialogs questionDialogsFor(QWidget *parent, const QSqlDatabase &db,
                                   std::function<CommunityChoice(int, int)> selectQuestionCommunity);
