/*
 * Writes the web runner's PHP files into a chosen folder and prints the path of each. validate()
 * keeps the folder and lets m_source take --xml; work() then receives the path of a ready document
 * and need not know whether it came from --xml or from an export.
 */
#include "cli/generateclicommand.h"

#include "core/publish/runnersources.h"
#include "core/store/databaseerror.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString OutOption = QStringLiteral("out");

}

QString GenerateCliCommand::name() const
{
    return QStringLiteral("generate");
}

QString GenerateCliCommand::summary() const
{
    return QStringLiteral("writes the web runner's Comparer.php, DBUtils.php, Interpreter.php and ScaleProvider.php, "
                          "exactly as a publication uploads them.");
}

QList<QCommandLineOption> GenerateCliCommand::options() const
{
    return {DocumentSource::xmlOption(),
            QCommandLineOption(OutOption, QStringLiteral("the folder to write the four files to (made when missing)."),
                               QStringLiteral("DIR"))};
}

QString GenerateCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    m_out = parser.value(OutOption);
    // There is no default folder, so an empty value is refused too. The text returned makes main()
    // print the usage and stop before any database is opened.
    if (m_out.isEmpty())
        return QStringLiteral("generate needs --out DIR");
    return m_source.take(parser);
}

int GenerateCliCommand::work(const QString &document, Prompts &)
{
    // Parent folders are made as needed, and an existing folder is no error. The exception ends in
    // main's guarded() as a message and the Failed exit code.
    if (!QDir().mkpath(m_out))
        throw OperationError(QStringLiteral("Не удалось создать папку \"%1\"").arg(m_out));
    for (const QString &path : RunnerSources::transformAll(document, m_out))
        std::printf("%s\n", QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toLocal8Bit().constData());
    return Ok;
}
