#pragma once

#include <QString>

class TMotivationController;

// Storing questions, question lists and answers. The editor's commands and the import both go
// through here, so a question is stored the same way whoever makes it.
namespace QuestionOperations {

// A plain question of a group; gives its key. groupKey -1 takes the group of the focused scheme
// node (a group, or the group of a focused question); without one nothing is stored and -1 is
// returned. lastPosition -1 reads the group's largest position; the question goes one after it.
int InsertQuestion(TMotivationController &controller, const QString &male, const QString &female, int groupKey,
                   int lastPosition, const QString &type);

// A list row of a group (listKey -1; groupKey -1 takes the focused group as above), or a member
// of the list listKey (groupKey -1). Lists and members carry no position. Gives the new key, or
// -1 when no group can be found.
int InsertListRow(TMotivationController &controller, const QString &male, const QString &female, int groupKey,
                  int listKey, const QString &type);

// An answer of the question questionKey at the given position; gives its key. questionKey -1
// would take the focused question tree row, which this build has no tree for yet: -1, nothing
// stored.
int InsertAnswer(TMotivationController &controller, const QString &code, const QString &male, int questionKey,
                 int position, int scaleKey, const QString &ifChecked, const QString &gotoCode,
                 const QString &female);

}
