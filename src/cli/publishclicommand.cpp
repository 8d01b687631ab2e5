/*
 * Exports the test to the export folder and then publishes that document over FTP. validate()
 * checks and keeps the overrides before the database is opened. run() layers them over the stored
 * settings, writes the document and hands it to Publication, so nothing is sent when the export
 * fails. The overrides hold for this run only: nothing here saves the changed settings.
 */
#include "cli/publishclicommand.h"

#include "core/platform/apppaths.h"
#include "core/publish/certificatefingerprint.h"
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
const QString TlsOption = QStringLiteral("tls");
const QString TrustOption = QStringLiteral("trust-fingerprint");
// A plain char array, because qEnvironmentVariableIsSet() and qEnvironmentVariable() take the name
// as const char *. The summary spells the same name out, so the two must change together.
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
                          "else from the stored settings. The session is encrypted (explicit TLS) as --tls says, else as "
                          "the stored settings say, else whenever the server offers it; the server's certificate "
                          "is verified, and one that does not verify is taken only when its SHA-256 fingerprint "
                          "is the trusted one (--trust-fingerprint, else the one the editor stored; "
                          "\"openssl x509 -noout -fingerprint -sha256\" prints it). Fails when nothing reached the "
                          "server.");
}

QList<QCommandLineOption> PublishCliCommand::options() const
{
    return {QCommandLineOption(ServerOption, QStringLiteral("the FTP server instead of the stored one."),
                               QStringLiteral("HOST[:PORT]")),
            QCommandLineOption(LoginOption, QStringLiteral("the FTP login instead of the stored one."),
                               QStringLiteral("NAME")),
            QCommandLineOption(PathOption, QStringLiteral("the server folder instead of the stored one."),
                               QStringLiteral("DIR")),
            QCommandLineOption(TlsOption,
                               QStringLiteral("encryption: try (whenever the server offers it), require (a server "
                                              "without it is refused before the password is sent) or off."),
                               QStringLiteral("try|require|off")),
            QCommandLineOption(TrustOption,
                               QStringLiteral("the SHA-256 fingerprint of a server certificate to trust though it "
                                              "does not verify, instead of the stored one."),
                               QStringLiteral("SHA256"))};
}

QString PublishCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    m_server = parser.value(ServerOption);
    m_login = parser.value(LoginOption);
    m_path = parser.value(PathOption);
    // Kept apart from the value because an empty path is a meaningful choice: --path= replaces a
    // stored folder with an empty one. An empty --server or --login leaves the stored value in
    // place.
    m_pathGiven = parser.isSet(PathOption);
    // An empty optional means that --tls was not given and the stored choice stands, which differs
    // from an explicit "off".
    m_encryption.reset();
    if (parser.isSet(TlsOption)) {
        m_encryption = FtpEncryptionNames::fromKey(parser.value(TlsOption));
        // An unknown word is a usage error rather than a fall back to the stored setting, so a
        // misspelt "require" cannot quietly run with weaker encryption.
        if (!m_encryption)
            return QStringLiteral("--tls takes try, require or off.");
    }
    m_trustedCertificate.clear();
    if (parser.isSet(TrustOption)) {
        const auto fingerprint = CertificateFingerprint::normalised(parser.value(TrustOption));
        // A SHA-256 digest has 32 bytes, hence 64 digits; with a colon between the bytes, as
        // openssl prints it, that makes 64 + 31 = 95 characters. The normalised form is what gets
        // kept.
        if (!fingerprint)
            return QStringLiteral("--trust-fingerprint takes a SHA-256 fingerprint: 64 hexadecimal digits, colons "
                                  "allowed.");
        m_trustedCertificate = *fingerprint;
    }
    return QString();
}

int PublishCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    // The stored settings are the base, and each test below replaces one field only when its
    // override was given. With just --login, for example, the server, folder and encryption stay
    // as stored.
    ExportSettings settings = ExportSettingsStore().load();
    if (!m_server.isEmpty())
        settings.FTPServer = m_server;
    if (!m_login.isEmpty())
        settings.FTPLogin = m_login;
    if (m_pathGiven)
        settings.FTPPath = m_path;
    if (m_encryption)
        settings.encryption = *m_encryption;
    if (!m_trustedCertificate.isEmpty())
        settings.trustedCertificate = m_trustedCertificate;
    // Being set is what counts, not having text: a variable that is set but empty replaces the
    // stored password with an empty one.
    if (qEnvironmentVariableIsSet(PasswordVariable))
        settings.FTPPassword = qEnvironmentVariable(PasswordVariable);
    // Publishing is the purpose of this command, so the stored state of the check box is
    // overridden. The settings have to be complete by this point, as both ExportCommand and
    // Publication are given them.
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
    // Printed before the upload starts, so the path is given even when publishing then fails. A
    // script has to go by the exit code to know whether the test was published.
    std::printf("%s\n", QDir::toNativeSeparators(document).toLocal8Bit().constData());

    // The document is already written at this point, and a failure here does not remove it.
    if (!Publication(prompts, settings, Publication::Options()).run(document)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Тест не опубликован: на сервер ничего не отправлено."));
        return Failed;
    }
    return Ok;
}
