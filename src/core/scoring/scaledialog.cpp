/*
 * Holds the rules of the scale dialog as static functions without state. The order of one list of
 * type names ties them together: an index into it stands for a type, and the panel follows from
 * the name at that index. Editing works on a copy that replaces the caller's record only on
 * acceptance.
 */
#include "core/scoring/scaledialog.h"

const QStringList &ScaleDialog::types()
{
    static const QStringList list{QStringLiteral("integer"), QStringLiteral("float"), QStringLiteral("string"),
                                  QStringLiteral("enum"), QStringLiteral("enum-multiple")};
    return list;
}

int ScaleDialog::typeIndex(const QString &storedType)
{
    const QStringList &list = types();
    for (int i = 0; i < list.size(); ++i) {
        // "ENUM" gives 3, the place of "enum" in the list.
        if (list.at(i).compare(storedType, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ScaleDialog::typeAt(int index)
{
    const QStringList &list = types();
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

ScaleDialog::Panel ScaleDialog::panelFor(int index)
{
    // Goes by name, not by position, so reordering the list leaves the panels right; an index out
    // of range becomes an empty name and shows no panel.
    const QString type = typeAt(index);
    if (type == QLatin1String("integer") || type == QLatin1String("float"))
        return RangesPanel;
    if (type == QLatin1String("enum") || type == QLatin1String("enum-multiple"))
        return ValuesPanel;
    return NoPanel;
}

bool ScaleDialog::EditScale(RScaleData &scale, const ScaleEditor &editor)
{
    RScaleData edited;
    if (scale.ScaleID != -1)
        edited = scale;
    if (!editor || !editor(edited))
        return false;
    // The editor gets the whole record and could change the key, so the caller's key is put back
    // before the copy is handed over.
    edited.ScaleID = scale.ScaleID;
    scale = edited;
    return true;
}
