#pragma once

#include "core/prompts/prompts.h"

#include <cstdio>

// Prompts for running without windows (the command-line tool, benchmarks): messages go to
// standard error, confirmations take a fixed answer, input boxes, file dialogs and choices from a
// list cancel, and progress shows as a bar on standard error only when that is a terminal.
class ConsolePrompts : public Prompts
{
public:
    explicit ConsolePrompts(bool answerYes = false, std::FILE *out = stderr);

    bool confirm(const QString &caption, const QString &text) override;
    void error(const QString &caption, const QString &text) override;
    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) override;
    void setBusy(bool busy) override;
    void ProgressStart(const QString &caption, int maximum) override;
    void ProgressStep() override;
    void ProgressDone() override;
    void ShowWaitMessage(bool show, const QString &message) override;
    void ShowErrorLog(const QStringList &lines) override;
    void setMainWindowEnabled(bool enabled) override;
    QString openFileName(const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override;
    std::optional<QString> chooseItem(const QString &caption, const QString &label, const QStringList &items,
                                      int current) override;

    // How many errors were shown; a tool's exit code follows it.
    int errorsShown() const { return m_errors; }

private:
    void say(const QString &text);
    void drawBar();

    bool m_answerYes;
    std::FILE *m_out;
    bool m_terminal;
    int m_errors = 0;
    int m_maximum = 0;
    int m_position = 0;
    int m_drawnPercent = -1;
    QString m_caption;
};
