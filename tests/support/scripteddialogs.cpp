/*
 * Stands in for the search pickers and the export dialog by handing out callbacks that answer from
 * a queue instead of showing a window. Each callback first records what the user would have seen,
 * then takes the next queued answer and applies it to the controller or state it was given.
 */
#include "scripteddialogs.h"

namespace {
QString line(const char *kind, const QString &caption, const QString &text = QString())
{
    return QLatin1String(kind) + QLatin1Char('|') + caption + QLatin1Char('|') + text;
}
}

bool PickerScript::pick(PickerController &controller, const char *kind)
{
    // As the window does when it shows: the items, then what an empty edit leaves visible.
    controller.Fill();
    const QList<SearchItem> visible = controller.visibleItems(QString());
    asked << line(kind, QString::number(visible.size()));
    // The outer optional is empty when next() has no answer to give, the inner one when a cancel
    // was queued; both cancel.
    const std::optional<std::optional<QString>> answer = next();
    if (!answer || !*answer) {
        controller.Cancelled();
        return false;
    }
    const QString &choice = **answer;
    for (const SearchItem &item : visible) {
        if (item.text != choice)
            continue;
        QString refusal;
        // The check comes before SetResult(), so a refused item is never set; any text left in
        // refusal counts as a refusal and ends the search.
        controller.CheckResult(refusal);
        if (!refusal.isEmpty()) {
            asked << line("search-refused", refusal);
            controller.Cancelled();
            return false;
        }
        controller.SetResult(item.key, item.tag, item.text);
        return true;
    }
    asked << line("search-missing", choice);
    controller.Cancelled();
    return false;
}

SearchPicker PickerScript::searchPicker()
{
    return [this](TSearchController &controller) { return pick(controller, "search"); };
}

CommSearchPicker PickerScript::commSearchPicker()
{
    return [this](TCommSearchController &controller) { return pick(controller, "commsearch"); };
}

ExportDialogEditor ExportDialogScript::editor()
{
    return [this](ExportDialogState &state) {
        asked << line("exportdialog", state.putToFtp ? QStringLiteral("1") : QStringLiteral("0"),
                      state.serverConfigured ? QString() : QStringLiteral("нет сервера"));
        // Without an answer the state stays as it was and the dialog counts as not confirmed.
        const std::optional<QPair<bool, bool>> answer = next();
        if (!answer)
            return false;
        // Set even when the answer is not to export: answer(false, true) leaves putToFtp true and
        // returns false.
        state.putToFtp = answer->second;
        return answer->first;
    };
}
