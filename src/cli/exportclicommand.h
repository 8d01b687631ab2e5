#pragma once

#include "cli/clicommand.h"

// kvizmara-cli export: the whole test as one XML document, to --out or to a stamp-named file in
// the export folder of the data folder. Prints the path written.
class ExportCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    QString m_out;
};
