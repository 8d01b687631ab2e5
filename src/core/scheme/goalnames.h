#pragma once

#include "core/store/contentchange.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The goal choice finds a motivation or a target by its name: the condition "current_goal:<name>"
// of a motivation (the choice of the goal group) and of an answer (a choice the author made
// himself). A renamed motivation or target leaves such conditions naming nobody unless they are
// rewritten with it.
namespace GoalNames {

// The condition that chooses the name.
QString choiceOf(const QString &name);

// What holds the choice of `name`, one line each ("мотивация «…»", "ответ «…» вопроса «…»").
// Throws DatabaseError.
QStringList choicesOf(const QSqlDatabase &db, const QString &name);

// Makes them choose `to` instead; gives the answers changed, each with its question, for the
// caller to announce. Throws DatabaseError.
ContentChanges rewriteChoices(const QSqlDatabase &db, const QString &from, const QString &to);

}
