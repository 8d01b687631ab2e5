/*
 * Lets code that knows nothing but the Prompts interface ask and report through windows. The
 * object's one piece of state is the main window, which setMainWindow supplies; the other dialogs
 * find their parent when they open.
 */
#pragma once

#include "core/prompts/prompts.h"

class QWidget;

// Prompts shown as modal message and input boxes over the active window.
class UiPrompts : public Prompts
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

    // The window that long operations disable; the wait window belongs to it.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

private:
    // Not owned. While it is null, setMainWindowEnabled does nothing and the wait window is given
    // a null owner; a window destroyed before this object must be taken out with
    // setMainWindow(nullptr).
    QWidget *m_mainWindow = nullptr;
};
