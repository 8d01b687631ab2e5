/*
 * Decides between a document named by --xml and a fresh export of the database into a scratch
 * folder.
 */
#include "cli/documentsource.h"

#include "cli/clicommandtable.h"
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/exportstamp.h"
#include "core/store/databaseerror.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>

QCommandLineOption DocumentSource::xmlOption()
{
    return QCommandLineOption(QStringLiteral("xml"),
                              QStringLiteral("the test document to work from instead of a fresh export of the database."),
                              QStringLiteral("FILE"));
}

QString DocumentSource::take(const QCommandLineParser &parser)
{
    // Empty when --xml was not given, which leaves the database as the source.
    m_xml = parser.value(xmlOption());
    // Either option alone passes; both together are refused, since a named document leaves no use
    // for a database.
    if (!m_xml.isEmpty() && parser.isSet(CliCommandTable::databaseOption()))
        return QStringLiteral("--xml and --db exclude each other");
    return QString();
}

QString DocumentSource::exportNow(TMotivationController &controller, Prompts &prompts)
{
    if (!m_scratch.isValid())
        throw OperationError(QStringLiteral("Не удалось создать временную папку: %1").arg(m_scratch.errorString()));
    ExportSettings settings;
    ExportCommand command(controller, prompts, m_scratch.path(), settings);
    const QString path = QDir(m_scratch.path()).filePath(ExportStamp::fileName(QDateTime::currentDateTime()));
    // The path is returned only after a successful write; an empty string tells the caller there
    // is no document.
    return command.writeTo(path) ? path : QString();
}
