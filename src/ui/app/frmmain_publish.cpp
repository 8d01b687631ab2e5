// The main window's export, publication and report commands.
#include "ui/app/frmmain.h"

#include "ui/app/commandedge.h"

#include "ui/publish/frmdoexport.h"

#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/publish/publication.h"
#include "core/publish/reportcommand.h"
#include "core/publish/xml2baselibrary.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void TfrmMain::AdvToolBarButton6Click(bool reportMode)
{
    m_edge->run([&] {
        ExportCommand exporter(controller(), m_workspace.prompts(), m_workspace.exportFolder(), m_workspace.settings());
        Publication::Options options;
        // The plug-in belongs to the program, not to the data: an installed one keeps them apart.
        options.libraryPath = Xml2BaseLibrary::defaultPath();
        // The main window is disabled meanwhile; the wait window and the rest keep repainting.
        options.pump = [] { QCoreApplication::processEvents(); };
        options.keepTrustedCertificate = [this](const QString &fingerprint) {
            m_workspace.settings().trustedCertificate = fingerprint;
            SaveSettings();
        };
        exporter.setPublisher([&](const QString &exportFile) {
            return Publication(m_workspace.prompts(), m_workspace.settings(), options).run(exportFile);
        });
        exporter.run(reportMode ? ExportCommand::Mode::Report : ExportCommand::Mode::Export, TfrmDoExport::editor(this));
    });
    raise();
    activateWindow();
}

void TfrmMain::btnDocumentClick()
{
    m_edge->run([&] {
        ReportCommand report(m_workspace.prompts(), m_workspace.exportFolder(),
                             QDir(m_workspace.folder()).filePath(QStringLiteral("reports")));
        report.run([this] { AdvToolBarButton6Click(true); },
                   [this](const QString &path) {
                       if (m_openReport)
                           m_openReport(path);
                       else
                           QDesktopServices::openUrl(QUrl::fromLocalFile(path));
                   });
    });
}
