#pragma once

#include <QString>
#include <functional>

// What the condition window shows and gives back: the expression, the fulfilment value and the
// non-fulfilment value.
struct ConditionDialogState
{
    QString evaluate;
    QString yes;
    QString no;
};

// Shows the window over the state; true when the person confirmed.
using ConditionDialogEditor = std::function<bool(ConditionDialogState &)>;

// Edits a condition's three values. However the window closes, they hold what its edits held;
// without an editor nothing is shown and false is given.
bool ExecuteConditionDialog(ConditionDialogState &state, const ConditionDialogEditor &editor);
