#pragma once

#include "prompts/prompts.h"

#include <QQueue>
#include <QStringList>

// Answers questions from queues and records everything it was asked, one line per prompt:
// "kind|caption|text". An unscripted confirmation answers Yes; an unscripted input box cancels.
class ScriptedPrompts : public Prompts
{
public:
    bool confirm(const QString &caption, const QString &text) override;
    void error(const QString &caption, const QString &text) override;
    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) override;
    bool runSearch(TSearchController &controller) override;
    bool runCommSearch(TCommSearchController &controller) override;
    void setBusy(bool busy) override;

    QQueue<bool> confirmations;
    QQueue<std::optional<QString>> inputs;
    // For the pickers: the text of the item to choose, or nothing to cancel. An unscripted
    // picker cancels.
    QQueue<std::optional<QString>> searchChoices;
    QStringList asked;
    int busyDepth = 0;     // the hourglass is on while above 0
    int busyTimes = 0;     // how often it was put on

    QStringList ofKind(const QString &kind) const;
};
