#pragma once

#include "cli/clicommand.h"

#include <QString>

// kvizmara-cli publish: the export and the publication of the editor's "Экспорт" with its check
// box on, using the stored export settings, each overridable. The password comes from the
// environment when KVIZMARA_FTP_PASSWORD is set, never from the command line, where other users
// could read it.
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
};
