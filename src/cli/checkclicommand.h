#pragma once

#include "cli/clicommand.h"

// kvizmara-cli check: every problem of the test in the database, one line each on standard
// output; an error among them gives exit code 1, so a script can stop before an export.
class CheckCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    int run(TMotivationController &controller, Prompts &prompts) override;
};
