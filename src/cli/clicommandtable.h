#pragma once

#include "cli/clicommand.h"

#include <memory>
#include <vector>

// The subcommands of kvizmara-cli, the options every one of them shares, and the usage made from them.
class CliCommandTable
{
public:
    // A fresh instance of every command, in the order the usage lists them.
    static std::vector<std::unique_ptr<CliCommand>> all();
    // A fresh instance of the command named name; null when there is none.
    static std::unique_ptr<CliCommand> find(const QString &name);
    // Whether some command of the table has an option of that name.
    static bool anyHasOption(const QString &name);

    // --db FILE, shared by every command.
    static QCommandLineOption databaseOption();
    // --yes: a command that asks first takes it as the answer.
    static QCommandLineOption yesOption();
    // -h, --help: the usage on standard output, wherever it stands among the arguments.
    static QCommandLineOption helpOption();
    // --version: the program's name and version on standard output.
    static QCommandLineOption versionOption();
    // --force: a command that writes goes ahead while an editor has the database open.
    static QCommandLineOption forceOption();
    // The command's own options, and --force when it writes.
    static QList<QCommandLineOption> optionsOf(const CliCommand &command);

    static QString usage();
};
