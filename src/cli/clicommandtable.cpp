/*
 * Holds the table of subcommands and builds the usage text from it. A constant array of factory
 * functions is the one source: listing, lookup by name, the search for an option and the usage all
 * create fresh commands from it and ask them about themselves. The usage gathers one synopsis line
 * per command and, in the same pass, the entries of the descriptions, which are laid out in two
 * columns at the end.
 */
#include "cli/clicommandtable.h"

#include "cli/backupsclicommand.h"
#include "cli/checkclicommand.h"
#include "cli/exportclicommand.h"
#include "cli/generateclicommand.h"
#include "cli/importclicommand.h"
#include "cli/mapclicommand.h"
#include "cli/publishclicommand.h"
#include "cli/reportclicommand.h"
#include "cli/restoreclicommand.h"
#include "cli/tableclicommand.h"
#include "cli/walkclicommand.h"

#include <algorithm>

namespace {

// Gives every command class a factory of the same signature, so that one array of plain function
// pointers can hold them all.
template<class Command>
std::unique_ptr<CliCommand> make()
{
    return std::make_unique<Command>();
}

// Every subcommand, in the order of the usage. A new command is one line here.
constexpr std::unique_ptr<CliCommand> (*Commands[])() = {
    &make<ExportCliCommand>,
    &make<ImportCliCommand>,
    &make<GenerateCliCommand>,
    &make<ReportCliCommand>,
    &make<PublishCliCommand>,
    &make<CheckCliCommand>,
    &make<MapCliCommand>,
    &make<BackupsCliCommand>,
    &make<RestoreCliCommand>,
    &make<TableCliCommand>,
    &make<WalkCliCommand>,
};

// In characters, counting the column of heads as well as the text.
constexpr qsizetype UsageWidth = 90;

QString dashed(const QString &name)
{
    // One letter takes one dash, anything longer two: "h" becomes "-h", "help" becomes "--help".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// "--out FILE" in a synopsis: the long name only.
QString synopsis(const QCommandLineOption &option)
{
    const QStringList names = option.names();
    // Of "h" and "help" this picks "help"; an option with one-letter names only falls back to its
    // first.
    const auto longName = std::find_if(names.begin(), names.end(), [](const QString &n) { return n.size() > 1; });
    QString text = dashed(longName != names.end() ? *longName : names.first());
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

// "-h, --help" in the descriptions: every name.
QString heading(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << dashed(name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

// One row of the descriptions: the head stands in the left column, the text is wrapped in the
// right one.
struct Entry
{
    QString head;
    QString text;
};

// The entries as two columns, the text wrapped to UsageWidth under its own column.
QString columns(const QList<Entry> &entries)
{
    // The longest head plus two spaces: with heads of 6 and 14 characters every text starts after
    // 16.
    qsizetype column = 0;
    for (const Entry &e : entries)
        column = std::max(column, e.head.size() + 2);
    QString result;
    for (const Entry &e : entries) {
        QString line = e.head.leftJustified(column);
        // The line already holds the head and its padding, so its length cannot tell whether a
        // word has been placed; this flag does.
        bool lineEmpty = true;
        for (const QString &word : e.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the joining space: after 84 characters a word of 5 makes 90 and stays, a
            // word of 6 makes 91 and wraps. A word too long for any line is placed alone, since an
            // empty line never wraps.
            if (!lineEmpty && line.size() + 1 + word.size() > UsageWidth) {
                result += line + QLatin1Char('\n');
                line = QString(column, QLatin1Char(' '));
                lineEmpty = true;
            }
            if (!lineEmpty)
                line += QLatin1Char(' ');
            line += word;
            lineEmpty = false;
        }
        // Writes the last line, and also the bare head of an entry without text.
        result += line + QLatin1Char('\n');
    }
    return result;
}

}

std::vector<std::unique_ptr<CliCommand>> CliCommandTable::all()
{
    std::vector<std::unique_ptr<CliCommand>> commands;
    for (const auto make : Commands)
        commands.push_back(make());
    return commands;
}

std::unique_ptr<CliCommand> CliCommandTable::find(const QString &name)
{
    for (const auto make : Commands) {
        // Each candidate is created just to ask its name and destroyed at once when it differs.
        // The comparison is exact, letter case included.
        if (std::unique_ptr<CliCommand> command = make(); command->name() == name)
            return command;
    }
    return nullptr;
}

bool CliCommandTable::anyHasOption(const QString &name)
{
    for (const auto &command : all()) {
        // Goes through optionsOf, not options(), so "force" is found as soon as one command
        // writes.
        for (const QCommandLineOption &option : optionsOf(*command)) {
            if (option.names().contains(name))
                return true;
        }
    }
    return false;
}

QCommandLineOption CliCommandTable::databaseOption()
{
    return QCommandLineOption(QStringLiteral("db"),
                              QStringLiteral("the database file; default: database.abs beside the executable, or in "
                                             "$XDG_DATA_HOME/kvizmara once installed."),
                              QStringLiteral("FILE"));
}

QCommandLineOption CliCommandTable::yesOption()
{
    return QCommandLineOption(QStringLiteral("yes"), QStringLiteral("answers the question with yes."));
}

QCommandLineOption CliCommandTable::helpOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("prints this text."));
}

QCommandLineOption CliCommandTable::versionOption()
{
    return QCommandLineOption(QStringLiteral("version"), QStringLiteral("prints the program's version."));
}

QCommandLineOption CliCommandTable::forceOption()
{
    return QCommandLineOption(QStringLiteral("force"),
                              QStringLiteral("writes even while the editor has the database open."));
}

QList<QCommandLineOption> CliCommandTable::optionsOf(const CliCommand &command)
{
    // A copy, so adding --force leaves the command's own list as it was.
    QList<QCommandLineOption> options = command.options();
    if (command.writes())
        options.append(forceOption());
    return options;
}

QString CliCommandTable::usage()
{
    const QString tool = QStringLiteral("  kvizmara-cli ");
    QString lines = QStringLiteral("Usage:\n");
    QList<Entry> entries;
    for (const auto &command : all()) {
        // A command without options or arguments, such as check, ends as "kvizmara-cli check [--db
        // FILE]".
        QString line = tool + command->name() + QStringLiteral(" [") + synopsis(databaseOption()) + QLatin1Char(']');
        entries.append({command->name(), command->summary()});
        for (const QCommandLineOption &option : optionsOf(*command)) {
            line += QStringLiteral(" [") + synopsis(option) + QLatin1Char(']');
            // The two spaces set the options in under their command.
            entries.append({QStringLiteral("  ") + heading(option), option.description()});
        }
        // Positional arguments stand without brackets because they are required.
        for (const CliCommand::Argument &argument : command->arguments())
            line += QLatin1Char(' ') + argument.name;
        lines += line + QLatin1Char('\n');
    }
    lines += tool + synopsis(helpOption()) + QLatin1Char('\n');
    lines += tool + synopsis(versionOption()) + QLatin1Char('\n');
    // The shared options are described once, after all commands, rather than under each.
    entries.append({heading(databaseOption()), databaseOption().description()});
    entries.append({heading(helpOption()), helpOption().description()});
    entries.append({heading(versionOption()), versionOption().description()});
    // The columns are made only now, because their width depends on the longest head of all
    // entries.
    return lines + QLatin1Char('\n') + columns(entries)
           + QStringLiteral("\n"
                            "Progress shows on standard error when it is a terminal; errors go to standard error and\n"
                            "give exit code 1. Wrong arguments give exit code 2. A command that writes refuses with\n"
                            "exit code 3 while the editor has the database open, unless --force is given.\n");
}
