#pragma once

#include <QString>

#include <functional>

class Prompts;

// The HTML report of the latest export: the test as an author reviews it, rendered by the report
// style sheet into the reports folder and opened in the desktop's browser.
class ReportCommand
{
public:
    // Writes an export in report mode (no dialog, no publication).
    using Exporter = std::function<void()>;
    // Shows the finished report; the editor opens the browser, tests record the path.
    using Opener = std::function<void(const QString &reportPath)>;

    ReportCommand(Prompts &prompts, const QString &exportFolder, const QString &reportsFolder);

    // Exports first only when the export folder holds no document at all, so content edited since
    // the last export is not in the report. Returns the report's path, or empty when there was
    // nothing to report or rendering failed (the person has been told). Throws OperationError
    // when a folder cannot be made.
    QString run(const Exporter &exportNow, const Opener &open);

    // The document run would report on: the latest export, made first when the export folder holds
    // no document. Empty when there is none. Throws OperationError when a folder cannot be made.
    QString latestSource(const Exporter &exportNow);
    // Where run writes the report of source.
    QString reportPathFor(const QString &source) const;

    // The report of the document at xmlPath written to htmlPath (windows-1251, CR LF). Throws
    // OperationError with libxml2's or libxslt's words; a failed rendering leaves no new file.
    static void render(const QString &xmlPath, const QString &htmlPath);

private:
    Prompts &m_prompts;
    QString m_exportFolder;
    QString m_reportsFolder;
};
