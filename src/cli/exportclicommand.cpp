/*
 * Exports the test held in the database to one document and prints its path once the write has
 * succeeded. validate() runs before the database is opened and only keeps the value of --out;
 * run() then hands that path, or a default one, to ExportCommand.
 */
#include "cli/exportclicommand.h"

#include "core/platform/apppaths.h"
#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/exportstamp.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// main's first pass keeps one option per name across the commands, so "out" has to take a value in
// each command that declares it.
const QString OutOption = QStringLiteral("out");

}

QString ExportCliCommand::name() const
{
    return QStringLiteral("export");
}

QString ExportCliCommand::summary() const
{
    return QStringLiteral("writes the whole test to one XML document (windows-1251).");
}

QList<QCommandLineOption> ExportCliCommand::options() const
{
    return {QCommandLineOption(OutOption,
                               QStringLiteral("the document to write; default: the export folder beside the database, "
                                              "named by the current time (ddmmyyyy_hhnn.xml)."),
                               QStringLiteral("FILE"))};
}

QString ExportCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    // Empty both when --out is absent and when it is given without text; run() takes either as a
    // request for the default name.
    m_out = parser.value(OutOption);
    return QString();
}

int ExportCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    ExportSettings settings;
    const QString exportFolder = AppPaths::inDataFolder(QStringLiteral("export"));
    ExportCommand command(controller, prompts, exportFolder, settings);
    QString out = m_out;
    if (out.isEmpty()) {
        // mkpath() also succeeds when the folder is already there. Only the default folder is made
        // here, not the folder of a path given with --out.
        if (!QDir().mkpath(exportFolder)) {
            prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Ошибка создания локальной папки для экспорта."));
            return Failed;
        }
        out = QDir(exportFolder).filePath(ExportStamp::fileName(QDateTime::currentDateTime()));
    }
    if (!command.writeTo(out))
        return Failed;
    // A relative --out is resolved against the current directory, so a script gets a path it can
    // use from anywhere.
    std::printf("%s\n", QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()).toLocal8Bit().constData());
    return Ok;
}
