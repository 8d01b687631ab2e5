#pragma once

#include "cli/clicommand.h"

// kvizmara-cli import: replaces the content of the database with a test document. The import asks
// first; only --yes answers yes.
class ImportCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QList<Argument> arguments() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool answersYes() const override;
    bool writes() const override { return true; }
    bool createsDatabase() const override;
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    QString m_file;
    bool m_yes = false;
};
