#pragma once

#include "core/scoring/interpretationoperations.h"

class TMotivationController;

// Storing the comparison items of a target: calculations, texts and conditions at the top level,
// "ИЛИ" groups and the conditions inside them.
namespace ComparisonOperations {

// A calculation, text or top-level condition by the item's type ("compare", "text", anything
// else a calculation); gives its key.
int AddComparison(TMotivationController &controller, const RInterpretationData &item, int targetKey);

// An empty "ИЛИ" group; gives its key.
int AddOrComparison(TMotivationController &controller, int targetKey);

// A condition inside the group orKey, or at the top level with orKey -1; gives its key.
int AddCompare(TMotivationController &controller, int targetKey, int orKey, const QString &no, const QString &yes,
               const QString &evaluate);

}
