#pragma once

#include "cli/clicommand.h"

// kvizmara-cli backups: the copies of the database kept in "backups" beside it, newest first,
// one line each: file name, date and time, what the copy holds, or "повреждена" and why.
class BackupsCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    int run(TMotivationController &controller, Prompts &prompts) override;
};
