#pragma once

#include "core/publish/exportdialogstate.h"

#include <QDateTime>
#include <QString>
#include <functional>

class Prompts;
class TMotivationController;
struct ExportSettings;

// The export command: the whole test written to a dated document in the export folder. In
// export mode the person first confirms the export dialog, whose check box sets whether the
// export also publishes; in report mode the document is written without asking.
class ExportCommand
{
public:
    enum class Mode { Export, Report };
    using Clock = std::function<QDateTime()>;
    // Publishes the document just written; true when it reached the server.
    using Publisher = std::function<bool(const QString &exportFile)>;

    ExportCommand(TMotivationController &controller, Prompts &prompts, const QString &exportFolder,
                  ExportSettings &settings, Clock clock = &QDateTime::currentDateTime);

    // The path of the document written; empty when the person cancelled or there was nothing to
    // export (they have been told). In export mode the person is asked through dialog first; its
    // check box starts from the settings' PutToFTP and goes back there however the dialog closes.
    // Without a server in the settings the box is cleared and unavailable, and nothing publishes.
    // Throws OperationError when the export failed; the main window is enabled and the progress
    // window closed again in every case.
    QString run(Mode mode, const ExportDialogEditor &dialog);

    // What an export does after writing when the person chose to publish (the check box, kept in
    // the settings' PutToFTP). It runs while the main window is still disabled.
    void setPublisher(Publisher publisher) { m_publisher = std::move(publisher); }
    // Whether the last run published its document successfully.
    bool published() const { return m_published; }

    // Writes the document to path with the progress window, the main window disabled meanwhile.
    // False when there is nothing to export (the person has been told). Throws OperationError.
    bool writeTo(const QString &path);

private:
    bool write(const QString &path, bool publish);
    bool serverConfigured() const;

    TMotivationController &m_controller;
    Prompts &m_prompts;
    QString m_exportFolder;
    ExportSettings &m_settings;
    Clock m_clock;
    Publisher m_publisher;
    bool m_published = false;
};
