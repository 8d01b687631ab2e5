#pragma once

#include "core/scoring/scalestore.h"

#include <QString>
#include <QStringList>
#include <functional>

// Shows the scale for editing; true when the person pressed "OK" (the record then holds the
// eleven texts as the dialog had them, whichever panel was hidden).
using ScaleEditor = std::function<bool(RScaleData &)>;

// What the scale dialog decides apart from its widgets: the types it offers, which of them a
// stored type chooses, and which panel a type shows.
class ScaleDialog
{
public:
    enum Panel { NoPanel, RangesPanel, ValuesPanel };

    // "integer", "float", "string", "enum", "enum-multiple", in the list's order.
    static const QStringList &types();
    // The item a stored type chooses, without regard to letter case; -1 for none (the type is
    // free text in the table, so anything else may be stored).
    static int typeIndex(const QString &storedType);
    // The type of an item; empty for none.
    static QString typeAt(int index);
    // The ranges for the number types, the list of values for the enum types, nothing otherwise
    // (no type chosen included).
    static Panel panelFor(int index);

    // A new scale (key -1) starts with every text empty; a stored one as it is. The editor's
    // record is kept only when it gives true.
    static bool EditScale(RScaleData &scale, const ScaleEditor &editor);
};
