/*
 * Renders a test document as an HTML report and prints the path of the report. validate() keeps
 * --out and lets m_source take --xml. documentOf() finds the latest export, or has one made, and
 * work() turns the document it is given into the report. Both build their ReportCommand from the
 * same two folders.
 */
#include "cli/reportclicommand.h"

#include "core/platform/apppaths.h"
#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/reportcommand.h"
#include "core/store/databaseerror.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString OutOption = QStringLiteral("out");

// A function rather than a constant, so the path is worked out when it is asked for and not during
// static initialisation, before main() has started.
QString exportFolder()
{
    return AppPaths::inDataFolder(QStringLiteral("export"));
}

QString reportsFolder()
{
    return AppPaths::inDataFolder(QStringLiteral("reports"));
}

}

QString ReportCliCommand::name() const
{
    return QStringLiteral("report");
}

QString ReportCliCommand::summary() const
{
    return QStringLiteral("writes the HTML report of a test document; without --xml, of the latest export beside the "
                          "executable, exporting the database first when there is none, as the editor's "
                          "\"Документ\" does.");
}

QList<QCommandLineOption> ReportCliCommand::options() const
{
    return {DocumentSource::xmlOption(),
            QCommandLineOption(OutOption,
                               QStringLiteral("the report to write; default: reports/<name of the document>.html beside "
                                              "the executable."),
                               QStringLiteral("FILE"))};
}

QString ReportCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    m_out = parser.value(OutOption);
    return m_source.take(parser);
}

QString ReportCliCommand::documentOf(TMotivationController &controller, Prompts &prompts)
{
    // The lambda is the fallback for an export folder without a document: it exports the database
    // there with default settings, in the Report mode. It captures by reference, so it may be used
    // only during this call.
    const QString source = ReportCommand(prompts, exportFolder(), reportsFolder()).latestSource([&] {
        ExportSettings settings;
        ExportCommand(controller, prompts, exportFolder(), settings).run(ExportCommand::Mode::Report, {});
    });
    // The source can still be empty after the fallback, when the export produced nothing. The
    // person is told here, and the empty string tells the caller that there is no document to work
    // on.
    if (source.isEmpty())
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("В папке \"%1\" нет экспортированного документа")
                                                     .arg(QDir::toNativeSeparators(exportFolder())));
    return source;
}

int ReportCliCommand::work(const QString &document, Prompts &prompts)
{
    // The default name follows the document: test.xml gives test.html in the reports folder. A
    // path from --out is taken as given.
    const QString out =
        m_out.isEmpty() ? ReportCommand(prompts, exportFolder(), reportsFolder()).reportPathFor(document) : m_out;
    // Makes the folder for a default path and for --out alike. For a bare name such as r.html this
    // is the current directory, which exists already, so mkpath() simply succeeds.
    if (!QDir().mkpath(QFileInfo(out).absolutePath()))
        throw OperationError(QStringLiteral("Не удалось создать папку \"%1\"").arg(QFileInfo(out).absolutePath()));
    ReportCommand::render(document, out);
    std::printf("%s\n", QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()).toLocal8Bit().constData());
    return Ok;
}
