#pragma once

#include "core/communities/communitychoice.h"

#include <QSqlDatabase>
#include <functional>

class Prompts;
class QWidget;

// The question dialog's "Дерево общности": the tree of the other questions by identifier, shown
// over parent; gives the chosen identifier or question, or cancelled. Database errors throw
// DatabaseError. The callback holds a copy of db and a reference to prompts: keep prompts alive.
std::function<CommunityChoice(int questionKey, int currentCommunity)>
questionCommunitySelector(QWidget *parent, const QSqlDatabase &db, Prompts &prompts);
