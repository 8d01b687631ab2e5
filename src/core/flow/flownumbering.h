#pragma once

#include <QString>

// How the test document numbers the groups the export makes itself: group "1" offers the
// motivations, and one goal choice group per motivation, "1101" for the first, offers its
// targets. The export writes these numbers and the flow reads them back, so both ask here.
namespace FlowNumbering {

inline constexpr int FirstGoalChoiceCode = 1101;

// "1".
QString motivationChoiceId();
// The question of group "1".
QString motivationChoiceQuestion();
// The goal choice group of the motivation at index (0 for the first): "1101", "1102", ...
QString goalChoiceId(int motivationIndex);
// The index of the motivation whose goal choice group id names, or -1 when id names none of
// motivationCount such groups. Blanks around id are ignored, as the runner's lookup does.
int goalChoiceIndex(const QString &id, int motivationCount);
// The condition an option of a goal choice sets: "current_goal:<name>".
QString currentGoalCondition(const QString &name);

}
