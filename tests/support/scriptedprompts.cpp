#include "scriptedprompts.h"

#include "core/search/tcommsearchcontroller.h"
#include "core/search/tsearchcontroller.h"

namespace {
QString line(const char *kind, const QString &caption, const QString &text)
{
    return QLatin1String(kind) + QLatin1Char('|') + caption + QLatin1Char('|') + text;
}
}

bool ScriptedPrompts::confirm(const QString &caption, const QString &text)
{
    asked << line("confirm", caption, text);
    return confirmations.isEmpty() ? true : confirmations.dequeue();
}

void ScriptedPrompts::error(const QString &caption, const QString &text)
{
    asked << line("error", caption, text);
}

void ScriptedPrompts::warning(const QString &caption, const QString &text)
{
    asked << line("warning", caption, text);
}

void ScriptedPrompts::information(const QString &caption, const QString &text)
{
    asked << line("information", caption, text);
}

std::optional<QString> ScriptedPrompts::inputText(const QString &caption, const QString &prompt, const QString &initial)
{
    asked << line("input", caption, prompt + QLatin1Char('|') + initial);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QStringList ScriptedPrompts::ofKind(const QString &kind) const
{
    QStringList result;
    const QString prefix = kind + QLatin1Char('|');
    for (const QString &entry : asked) {
        if (entry.startsWith(prefix))
            result << entry;
    }
    return result;
}

void ScriptedPrompts::setBusy(bool busy)
{
    busyDepth += busy ? 1 : -1;
    if (busy)
        ++busyTimes;
}

namespace {

// Shows the controller's items as the window would with an empty edit, records how many there
// are, and picks the first one whose text is the scripted choice.
bool pickScripted(PickerController &controller, const char *kind, QQueue<std::optional<QString>> &choices,
                  QStringList &asked)
{
    controller.Fill();
    const QList<SearchItem> visible = controller.VisibleItems(QString());
    asked << line(kind, QString::number(visible.size()), QString());
    const std::optional<QString> choice = choices.isEmpty() ? std::nullopt : choices.dequeue();
    if (!choice) {
        controller.Cancelled();
        return false;
    }
    for (const SearchItem &item : visible) {
        if (item.text == *choice) {
            controller.SetResult(item.key, item.tag, item.text);
            return true;
        }
    }
    asked << line("search-missing", *choice, QString());
    controller.Cancelled();
    return false;
}

}

bool ScriptedPrompts::runSearch(TSearchController &controller)
{
    return pickScripted(controller, "search", searchChoices, asked);
}

bool ScriptedPrompts::runCommSearch(TCommSearchController &controller)
{
    return pickScripted(controller, "commsearch", searchChoices, asked);
}

void ScriptedPrompts::ProgressStart(const QString &caption, int maximum)
{
    progress << QStringLiteral("start|%1|%2").arg(caption).arg(maximum);
}

void ScriptedPrompts::ProgressStep()
{
    ++progressSteps;
}

void ScriptedPrompts::ProgressDone()
{
    progress << QStringLiteral("done");
}

void ScriptedPrompts::ShowWaitMessage(bool show, const QString &message)
{
    asked << line("wait", show ? QStringLiteral("show") : QStringLiteral("hide"), message);
}

void ScriptedPrompts::ShowErrorLog(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    errorLog = lines;
    asked << line("errorlog", QString::number(lines.size()), lines.join(QLatin1Char('\n')));
}

void ScriptedPrompts::setMainWindowEnabled(bool enabled)
{
    mainWindowEnabled = enabled;
}

QString ScriptedPrompts::openFileName(const QString &filter)
{
    asked << line("openfile", filter, QString());
    return openFiles.isEmpty() ? QString() : openFiles.dequeue();
}

bool ScriptedPrompts::ExecuteExportDialog(bool &putToFtp)
{
    asked << line("exportdialog", putToFtp ? QStringLiteral("1") : QStringLiteral("0"), QString());
    if (exportDialogs.isEmpty())
        return false;
    const auto [confirmed, box] = exportDialogs.dequeue();
    putToFtp = box;
    return confirmed;
}
