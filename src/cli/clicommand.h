#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class Prompts;
class QCommandLineParser;
class TMotivationController;

// One subcommand of kvizmara-cli. The tool finds it by name in CliCommandTable, adds its options
// to the parser, hands it what was parsed, opens the database and runs it; the database, the
// prompts and every error at the edge are the tool's business, not the command's.
class CliCommand
{
public:
    // Locked: the command writes, and an editor has the database open.
    enum Exit : int { Ok = 0, Failed = 1, BadUsage = 2, Locked = 3 };

    // A positional argument: its name in the usage, and what it is for the message when it is missing.
    struct Argument
    {
        QString name;
        QString description;
    };

    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    // What the command does, for the usage (wrapped there).
    virtual QString summary() const = 0;
    // The options besides the shared --db and --help; their value names and descriptions make the usage.
    virtual QList<QCommandLineOption> options() const { return {}; }
    // All required; the tool refuses fewer or more.
    virtual QList<Argument> arguments() const { return {}; }
    // Those required with these given: a command whose first word chooses what follows says so.
    virtual QList<Argument> argumentsFor(const QStringList &) const { return arguments(); }

    // Takes the parsed values (arguments holds exactly the declared ones) and returns what is wrong
    // with them, or an empty string.
    virtual QString validate(const QCommandLineParser &parser, const QStringList &arguments) = 0;

    // How the prompts answer a confirmation: yes, or no.
    virtual bool answersYes() const { return false; }
    // Whether a database file that does not exist yet may be created; otherwise it is an error.
    virtual bool createsDatabase() const { return false; }
    // Whether the command changes the database. Such a command takes --force and, without it,
    // refuses to run while an editor has the database open; the tool checks, not the command.
    virtual bool writes() const { return false; }

    // Whether run needs the database; a command that works from a file alone says no (after
    // validate) and is given runWithoutDatabase instead.
    virtual bool usesDatabase() const { return true; }
    virtual int runWithoutDatabase(Prompts &) { return Failed; }

    // Runs on the open database and returns the exit code. Errors are told through prompts or
    // thrown (OperationError); the tool turns a throw into exit code 1.
    virtual int run(TMotivationController &controller, Prompts &prompts) = 0;
};
