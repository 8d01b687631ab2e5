#pragma once

#include "cli/clicommand.h"

// kvizmara-cli restore: replaces the content of the database with a copy from its "backups"
// folder, after copying the current content there. A damaged or foreign file is refused before
// anything is asked or changed. The restore asks first; only --yes answers yes.
class RestoreCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QList<Argument> arguments() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool answersYes() const override;
    bool writes() const override { return true; }
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    QString m_copy;
    bool m_yes = false;
};
