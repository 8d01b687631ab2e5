#pragma once

#include "cli/clicommand.h"

#include "core/publish/ftpencryption.h"

#include <QString>

#include <optional>

// kvizmara-cli publish: the export and the publication of the editor's "Экспорт" with its check
// box on, using the stored export settings, each overridable. The password comes from the
// environment when KVIZMARA_FTP_PASSWORD is set, never from the command line, where other users
// could read it. Nothing is asked: a server certificate that does not verify is taken only when it
// is the trusted one, given on the command line or stored by the editor.
class PublishCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    QString m_server;
    QString m_login;
    QString m_path;
    bool m_pathGiven = false;
    std::optional<FtpEncryption> m_encryption;
    QString m_trustedCertificate;
};
