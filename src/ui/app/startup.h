#pragma once

#include "core/publish/exportsettingsstore.h"

#include <QString>
#include <QStringList>
#include <memory>

class Prompts;
class TfrmMain;

// The editor's entry sequence up to the event loop: title, one copy at a time, splash while the
// main window is made, the "/import" switch.
class Startup
{
public:
    static constexpr int SplashPauseMs = 1500;

    struct Options
    {
        QString title = QStringLiteral("Квизмара");
        QString folder;                 // empty: the executable's folder
        int splashPauseMs = SplashPauseMs;
        ExportSettingsStore settingsStore;
    };

    Startup(Prompts &prompts, const QStringList &arguments, Options options);

    // Runs the sequence and gives the main window, not yet shown; nothing when another copy is
    // running (the person has been told and the process is to end with 0).
    std::unique_ptr<TfrmMain> prepare();

    // prepare(), then shows the window and runs the event loop; the process's exit code.
    int run();

    // Only the whole first argument "/import" counts.
    static bool importRequested(const QStringList &arguments);

private:
    Prompts &m_prompts;
    QStringList m_arguments;
    Options m_options;
};
