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

// Placeholders until the picker controllers land.
bool ScriptedPrompts::runSearch(TSearchController &)
{
    asked << QStringLiteral("search||");
    return false;
}

bool ScriptedPrompts::runCommSearch(TCommSearchController &)
{
    asked << QStringLiteral("commsearch||");
    return false;
}
