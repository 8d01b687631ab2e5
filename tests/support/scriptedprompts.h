#pragma once

#include "core/prompts/prompts.h"

#include <QQueue>
#include <functional>
#include <QStringList>

// Answers questions from queues and records everything it was asked, one line per prompt:
// "kind|caption|text". An unscripted confirmation answers Yes; an unscripted input box cancels.
// Dialogs with state of their own are scripted apart, see scripteddialogs.h.
class ScriptedPrompts : public Prompts
{
public:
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

    QQueue<bool> confirmations;
    QQueue<std::optional<QString>> inputs;
    // Open-file dialogs: the path to give, or an empty text to cancel. Unscripted: cancel.
    QQueue<QString> openFiles;
    // Run when the file dialog is asked for, to look at the windows at that moment.
    std::function<void()> onOpenFile;
    // Save-file dialogs, asked as "savefile|caption|filter|suggested name": the path to give, or
    // an empty text to cancel. Unscripted: cancel.
    QQueue<QString> saveFiles;
    // Choices from a list, asked as "choose|caption|label|item;item;...|current item": the item to
    // give, or nothing to cancel. Unscripted: cancel.
    QQueue<std::optional<QString>> choices;

    QStringList asked;
    // Progress: "start|caption|max", steps are counted, not listed; "done".
    QStringList progress;
    int progressSteps = 0;
    QStringList errorLog;      // the lines of the last error list shown
    bool mainWindowEnabled = true;
    int busyDepth = 0;     // the hourglass is on while above 0
    int busyTimes = 0;     // how often it was put on

    QStringList ofKind(const QString &kind) const;
};
