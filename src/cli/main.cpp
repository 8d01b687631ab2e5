// kvizmara-cli: the editor's export and import without windows, for scripts and benchmarks.
// The subcommands are in CliCommandTable; what they share (arguments, the database, the prompts,
// errors and exit codes) is here.
#include "cli/clicommandtable.h"
#include "core/platform/apppaths.h"
#include "core/platform/qttranslations.h"
#include "core/prompts/consoleprompts.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/databaselock.h"
#include "core/workspace/programinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace {

int usageError(const QString &message)
{
    std::fprintf(stderr, "kvizmara-cli: %s\n\n%s", message.toLocal8Bit().constData(),
                 CliCommandTable::usage().toLocal8Bit().constData());
    return CliCommand::BadUsage;
}

void declare(QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    // "-db" is "--db" rather than "-d -b"; there are no bundled one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
}

// What a parser that failed complains about, in the tool's words where it can say them.
QString parseProblem(const QCommandLineParser &parser, const CliCommand &command)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText(); // a missing value, or a value given to a switch
    const QString &name = unknown.first();
    const QString spelled = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    if (CliCommandTable::anyHasOption(name))
        return QStringLiteral("%1 takes no %2").arg(command.name(), spelled);
    return QStringLiteral("unknown option %1").arg(spelled);
}

// The positional arguments after the command's name, against those it declares.
QString arityProblem(const CliCommand &command, const QStringList &arguments)
{
    const QList<CliCommand::Argument> declared = command.argumentsFor(arguments);
    if (arguments.size() > declared.size())
        return QStringLiteral("unexpected argument %1").arg(arguments.at(declared.size()));
    if (arguments.size() < declared.size())
        return QStringLiteral("%1 needs %2").arg(command.name(), declared.at(arguments.size()).description);
    return QString();
}

// Runs a command; whatever it throws ends here as an error message and exit code 1.
template <typename Run>
int guarded(ConsolePrompts &prompts, Run &&run)
{
    try {
        return run();
    } catch (const OperationError &e) {
        prompts.error(QStringLiteral("Ошибка"), e.text());
    } catch (const std::exception &e) {
        prompts.error(QStringLiteral("Ошибка"), QString::fromLocal8Bit(e.what()));
    }
    return CliCommand::Failed;
}

// Opens the database, runs the command on it and closes it.
int runOnDatabase(CliCommand &command, const QString &db, ConsolePrompts &prompts)
{
    const int result = guarded(prompts, [&] {
        ContentDatabase::openOrCreate(db);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        return command.run(controller, prompts);
    });
    ContentDatabase::close();
    return result;
}

int runCli(const QStringList &args)
{
    // The command is the first positional argument. This first pass knows every option of the
    // table, so that the value of an option given before the command is not taken for it; its
    // complaints wait for the command's own parser below.
    QList<QCommandLineOption> everyOption{CliCommandTable::databaseOption(), CliCommandTable::helpOption(),
                                          CliCommandTable::versionOption()};
    // Commands share some options (--out, --xml); the parser takes each name once.
    for (const auto &command : CliCommandTable::all()) {
        for (const QCommandLineOption &option : CliCommandTable::optionsOf(*command)) {
            const bool known = std::any_of(everyOption.begin(), everyOption.end(), [&](const QCommandLineOption &o) {
                return o.names() == option.names();
            });
            if (!known)
                everyOption += option;
        }
    }
    QCommandLineParser scan;
    declare(scan, everyOption);
    scan.parse(args);
    if (scan.isSet(CliCommandTable::helpOption())) {
        std::fputs(CliCommandTable::usage().toLocal8Bit().constData(), stdout);
        return CliCommand::Ok;
    }
    if (scan.isSet(CliCommandTable::versionOption())) {
        std::fputs(QStringLiteral("kvizmara-cli %1\n").arg(ProgramInfo::buildVersion()).toLocal8Bit().constData(), stdout);
        return CliCommand::Ok;
    }
    const QStringList words = scan.positionalArguments();
    if (words.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const std::unique_ptr<CliCommand> command = CliCommandTable::find(words.first());
    if (!command)
        return usageError(QStringLiteral("unknown command %1").arg(words.first()));

    QCommandLineParser parser;
    declare(parser, QList<QCommandLineOption>{CliCommandTable::databaseOption()} + CliCommandTable::optionsOf(*command));
    if (!parser.parse(args))
        return usageError(parseProblem(parser, *command));
    const QStringList arguments = parser.positionalArguments().mid(1);
    if (const QString problem = arityProblem(*command, arguments); !problem.isEmpty())
        return usageError(problem);
    if (const QString problem = command->validate(parser, arguments); !problem.isEmpty())
        return usageError(problem);

    ConsolePrompts prompts(command->answersYes());
    if (!command->usesDatabase())
        return guarded(prompts, [&] { return command->runWithoutDatabase(prompts); });
    QString db = parser.value(CliCommandTable::databaseOption());
    if (db.isEmpty())
        db = AppPaths::inDataFolder(QStringLiteral("database.abs"));
    if (!command->createsDatabase() && !QFileInfo::exists(db)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Нет файла базы данных: %1").arg(db));
        return CliCommand::Failed;
    }
    if (command->writes() && !parser.isSet(CliCommandTable::forceOption())) {
        if (const std::optional<qint64> editor = DatabaseLock::holder(db)) {
            prompts.error(QStringLiteral("Ошибка"),
                          QStringLiteral("База данных открыта в редакторе (процесс %1); закройте его или добавьте --force")
                              .arg(*editor));
            return CliCommand::Locked;
        }
    }
    return runOnDatabase(*command, db, prompts);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QtTranslations::install();
    try {
        return runCli(QCoreApplication::arguments());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kvizmara-cli: %s\n", e.what());
        return CliCommand::Failed;
    }
}
