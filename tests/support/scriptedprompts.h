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

    QQueue<bool> confirmations;
    QQueue<std::optional<QString>> inputs;
    QStringList asked;

    QStringList ofKind(const QString &kind) const;
};
