/*
 * Turns the latest export into an HTML page and hands its path to the opener. run() gets the
 * document from latestSource(), which makes both folders and may call the exporter, then names the
 * page after it and renders it. An empty path stands for no report at each step.
 */
#include "core/publish/reportcommand.h"

#include "core/prompts/prompts.h"
#include "core/publish/latestexport.h"
#include "core/publish/tpresentationconverter.h"
#include "core/store/databaseerror.h"

#include <QDir>
#include <QFileInfo>

namespace {

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw OperationError(QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(path)));
}

}

ReportCommand::ReportCommand(Prompts &prompts, const QString &exportFolder, const QString &reportsFolder)
    : m_prompts(prompts), m_exportFolder(exportFolder), m_reportsFolder(reportsFolder)
{
}

QString ReportCommand::latestSource(const Exporter &exportNow)
{
    // Called outside the try in run(), so a folder that cannot be made throws through to the
    // caller.
    makeFolder(m_reportsFolder);
    makeFolder(m_exportFolder);

    if (!LatestExport::anyDocumentIn(m_exportFolder) && exportNow) {
        try {
            exportNow();
        } catch (const OperationError &) {
            // The export has told the person already; the report goes on with whatever exists.
        }
    }
    return LatestExport::in(m_exportFolder);
}

QString ReportCommand::reportPathFor(const QString &source) const
{
    // Only the last suffix is replaced: "a.b.xml" gives "a.b.html".
    return QDir(m_reportsFolder).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".html"));
}

QString ReportCommand::run(const Exporter &exportNow, const Opener &open)
{
    const QString source = latestSource(exportNow);
    if (source.isEmpty())
        return QString();

    const QString report = reportPathFor(source);
    try {
        // Lives only inside the try, so it is destroyed before the error box is shown or the
        // report is opened.
        BusyCursor busy(m_prompts);
        render(source, report);
    } catch (const OperationError &e) {
        m_prompts.commandError(e.text());
        return QString();
    }
    if (!QFileInfo::exists(report))
        return QString();
    if (open)
        open(report);
    return report;
}

void ReportCommand::render(const QString &xmlPath, const QString &htmlPath)
{
    TPresentationConverter converter(QStringLiteral("REPORT_XSL"));
    converter.convertFileTo(xmlPath, htmlPath);
}
