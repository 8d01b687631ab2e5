#include "cli/publishclicommand.h"

#include "core/platform/apppaths.h"
#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettingsstore.h"
#include "core/publish/exportstamp.h"
#include "core/publish/publication.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>

#include <cstdio>

namespace {

const QString ServerOption = QStringLiteral("server");
const QString LoginOption = QStringLiteral("login");
const QString PathOption = QStringLiteral("path");
const char PasswordVariable[] = "KVIZMARA_FTP_PASSWORD";

}

QString PublishCliCommand::name() const
{
    return QStringLiteral("publish");
}

QString PublishCliCommand::summary() const
{
    return QStringLiteral("exports the test and publishes it to the FTP server of the stored export settings. The "
                          "password is read from the environment variable KVIZMARA_FTP_PASSWORD when it is set, "
                          "else from the stored settings. Fails when nothing reached the server.");
}

QList<QCommandLineOption> PublishCliCommand::options() const
{
    return {QCommandLineOption(ServerOption, QStringLiteral("the FTP server instead of the stored one."),
                               QStringLiteral("HOST[:PORT]")),
            QCommandLineOption(LoginOption, QStringLiteral("the FTP login instead of the stored one."),
                               QStringLiteral("NAME")),
            QCommandLineOption(PathOption, QStringLiteral("the server folder instead of the stored one."),
                               QStringLiteral("DIR"))};
}

QString PublishCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    m_server = parser.value(ServerOption);
    m_login = parser.value(LoginOption);
    m_path = parser.value(PathOption);
    m_pathGiven = parser.isSet(PathOption);
    return QString();
}

int PublishCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    ExportSettings settings = ExportSettingsStore().load();
    if (!m_server.isEmpty())
        settings.FTPServer = m_server;
    if (!m_login.isEmpty())
        settings.FTPLogin = m_login;
    if (m_pathGiven)
        settings.FTPPath = m_path;
    if (qEnvironmentVariableIsSet(PasswordVariable))
        settings.FTPPassword = qEnvironmentVariable(PasswordVariable);
    settings.PutToFTP = true;

    const QString exportFolder = AppPaths::inDataFolder(QStringLiteral("export"));
    if (!QDir().mkpath(exportFolder)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Ошибка создания локальной папки для экспорта."));
        return Failed;
    }
    ExportCommand exporter(controller, prompts, exportFolder, settings);
    const QString document = QDir(exportFolder).filePath(ExportStamp::fileName(QDateTime::currentDateTime()));
    if (!exporter.writeTo(document))
        return Failed;
    std::printf("%s\n", QDir::toNativeSeparators(document).toLocal8Bit().constData());

    if (!Publication(prompts, settings, Publication::Options()).run(document)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Тест не опубликован: на сервер ничего не отправлено."));
        return Failed;
    }
    return Ok;
}
