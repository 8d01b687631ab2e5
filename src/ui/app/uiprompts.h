/*
 * Implements the Prompts interface with windows that hold the caller until the person answers;
 * setBusy() alone returns at once.
 */
#pragma once

#include "prompts/prompts.h"

// Prompts shown as modal message and input boxes over the active window.
class UiPrompts : public Prompts
{
public:
    bool confirm(const QString &caption, const QString &text) override;
    void error(const QString &caption, const QString &text) override;
    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    // Gives std::nullopt when cancelled, so callers must tell that from an empty string, which is
    // an answer.
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) override;
    bool runSearch(TSearchController &controller) override;
    bool runCommSearch(TCommSearchController &controller) override;
    void setBusy(bool busy) override;
};
