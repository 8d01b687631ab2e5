#pragma once

#include "core/scoring/conditiondialog.h"
#include "core/scoring/interpretationstore.h"

#include <QString>
#include <functional>

// A calculation or text item as the interpretation dialog takes and gives it: the window caption
// in, the item in and out.
struct ComparisonItemValues
{
    QString caption;
    RInterpretationData item;
};

// The dialogs the comparison tree's commands open, as the commands see them: the values in, the
// person's values out, true when confirmed. The window binds them to the dialogs' own flows; a
// test binds them to a script.
struct ComparisonDialogs
{
    std::function<bool(ComparisonItemValues &)> interpretation;
    // A condition: expression, fulfilment, non-fulfilment, in and out.
    std::function<bool(ConditionDialogState &)> condition;
};
