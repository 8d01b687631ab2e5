#pragma once

#include "core/scoring/interpretationstore.h"

#include <QString>
#include <functional>

// The dialogs the comparison tree's commands open, as the commands see them: values in, the
// person's values out, true when confirmed. The window binds them to the dialogs' own flows; a
// test binds them to a script.
struct ComparisonDialogs
{
    // A calculation or text item in the interpretation dialog, under the given window caption.
    std::function<bool(RInterpretationData &item, const QString &caption)> interpretation;
    // A condition: expression, fulfilment, non-fulfilment, in and out.
    std::function<bool(QString &evaluate, QString &yes, QString &no)> condition;
};
