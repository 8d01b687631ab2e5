#pragma once

#include "core/communities/communitychoice.h"
#include "core/communities/communitytreestate.h"

#include <QSqlDatabase>

class Prompts;

// The community tree of the groups, without the current group, opened on the current group's
// identifier. "Связать" without a focused node is refused with a word and the tree shows again,
// until a node is focused or the person cancels. Gives the focused identifier's number or the
// focused group's key; cancelled on "Отмена". Database errors throw DatabaseError.
CommunityChoice SelectGroupCommunity(const QSqlDatabase &db, Prompts &prompts, int groupKey, int currentCommunity,
                                     const CommunityTreeChooser &chooser);

// The same over the questions, without the edited question.
CommunityChoice SelectQuestionCommunity(const QSqlDatabase &db, Prompts &prompts, int questionKey,
                                        int currentCommunity, const CommunityTreeChooser &chooser);
