/*
 * Replaces the program's message boxes, file dialogs and progress display with queues of prepared
 * answers and a log. A prompt is written to the log before its answer is taken, so the log holds
 * the order of the questions even where nothing was queued. Progress, the hourglass and the main
 * window's state are kept in fields of their own, apart from that log.
 */
#include "scriptedprompts.h"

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
    // The text part holds two fields, so the entry has four: "input|caption|prompt|initial".
    asked << line("input", caption, prompt + QLatin1Char('|') + initial);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QStringList ScriptedPrompts::ofKind(const QString &kind) const
{
    QStringList result;
    // The separator belongs to the prefix: without it, asking for "error" would also return the
    // "errorlog" entries.
    const QString prefix = kind + QLatin1Char('|');
    for (const QString &entry : asked) {
        if (entry.startsWith(prefix))
            result << entry;
    }
    return result;
}

void ScriptedPrompts::setBusy(bool busy)
{
    // Calls nest: two with true and one with false leave the depth at 1, so the hourglass still
    // counts as on, while busyTimes stays at 2.
    busyDepth += busy ? 1 : -1;
    if (busy)
        ++busyTimes;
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
    // An empty list records nothing and keeps the lines of the list shown before.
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
    // Runs after the request is recorded and before the queue is read, so the callback can see the
    // entry and still queue the path to give.
    if (onOpenFile)
        onOpenFile();
    return openFiles.isEmpty() ? QString() : openFiles.dequeue();
}

QString ScriptedPrompts::saveFileName(const QString &caption, const QString &filter, const QString &suggestedName)
{
    asked << line("savefile", caption, filter + QLatin1Char('|') + suggestedName);
    return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
}

std::optional<QString> ScriptedPrompts::chooseItem(const QString &caption, const QString &label,
                                                   const QStringList &items, int current)
{
    // With items a and b and current 1 the entry ends in "a;b|b"; value() gives an empty text for
    // an index outside the list, such as -1.
    asked << line("choose", caption,
                  label + QLatin1Char('|') + items.join(QLatin1Char(';')) + QLatin1Char('|') + items.value(current));
    return choices.isEmpty() ? std::nullopt : choices.dequeue();
}
