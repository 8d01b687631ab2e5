#pragma once

#include "dialogscript.h"

#include "core/publish/exportdialogstate.h"
#include "core/search/tcommsearchcontroller.h"
#include "core/search/tsearchcontroller.h"

#include <QPair>

// The pickers as a script: each time one is asked for it fills the controller, records
// "<kind>|<items visible with an empty edit>|", and picks the first visible item whose text is
// the queued choice, or cancels. A choice the list does not hold records
// "search-missing|<choice>|" and cancels. The callbacks refer to the script: keep it alive while
// they are used.
class PickerScript : public DialogScript<std::optional<QString>>
{
public:
    PickerScript() : DialogScript(QStringLiteral("the picker")) {}

    void choose(const QString &text) { enqueue(text); }
    void cancel() { enqueue(std::nullopt); }

    SearchPicker searchPicker();           // records as "search"
    CommSearchPicker commSearchPicker();   // records as "commsearch"

private:
    bool pick(PickerController &controller, const char *kind);
};

// The export dialog as a script: each time it is asked for it records
// "exportdialog|<check box at opening, 0 or 1>|<\"нет сервера\" when none is set>", leaves the queued check box state in the state
// and gives the queued answer ("Экспорт" or not).
class ExportDialogScript : public DialogScript<QPair<bool, bool>>
{
public:
    ExportDialogScript() : DialogScript(QStringLiteral("the export dialog")) {}

    void answer(bool confirmed, bool putToFtp) { enqueue(qMakePair(confirmed, putToFtp)); }

    ExportDialogEditor editor();
};
