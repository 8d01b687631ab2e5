// kvizmara-cli: the editor's export and import without windows, for scripts and benchmarks.
#include "core/interchange/testxmlimport.h"
#include "core/platform/apppaths.h"
#include "core/prompts/consoleprompts.h"
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/exportstamp.h"
#include "core/scheme/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

const char *Usage =
    "Usage:\n"
    "  kvizmara-cli export [--db FILE] [--out FILE]\n"
    "  kvizmara-cli import [--db FILE] [--yes] FILE\n"
    "  kvizmara-cli --help\n"
    "\n"
    "export   writes the whole test to one XML document (windows-1251). Default --out: the\n"
    "         export folder beside the executable, named by the current time (ddmmyyyy_hhnn.xml).\n"
    "import   replaces the whole content of the database with the test in FILE. Asks first;\n"
    "         --yes answers the question with yes. A failed import leaves the database as it was.\n"
    "--db     the database file; default: database.abs beside the executable.\n"
    "\n"
    "Progress shows on standard error when it is a terminal; errors go to standard error and\n"
    "give exit code 1. Wrong arguments give exit code 2.\n";

enum Exit { Ok = 0, Failed = 1, BadUsage = 2 };

int usageError(const QString &message)
{
    std::fprintf(stderr, "kvizmara-cli: %s\n\n%s", message.toLocal8Bit().constData(), Usage);
    return BadUsage;
}

struct Arguments
{
    QString command;
    QString db;
    QString out;
    QString file;
    bool yes = false;
};

// Parses the arguments; an empty command with a message means a usage error.
QString parse(const QStringList &args, Arguments &into)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&](QString &target) -> QString {
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(a);
            target = args.at(++i);
            return QString();
        };
        if (a == QLatin1String("--db")) {
            if (QString e = value(into.db); !e.isEmpty())
                return e;
        } else if (a == QLatin1String("--out")) {
            if (QString e = value(into.out); !e.isEmpty())
                return e;
        } else if (a == QLatin1String("--yes")) {
            into.yes = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(a);
        } else if (into.command.isEmpty()) {
            into.command = a;
        } else if (into.file.isEmpty()) {
            into.file = a;
        } else {
            return QStringLiteral("unexpected argument %1").arg(a);
        }
    }
    if (into.command != QLatin1String("export") && into.command != QLatin1String("import"))
        return into.command.isEmpty() ? QStringLiteral("no command given")
                                      : QStringLiteral("unknown command %1").arg(into.command);
    if (into.command == QLatin1String("export") && (into.yes || !into.file.isEmpty()))
        return QStringLiteral("export takes only --db and --out");
    if (into.command == QLatin1String("import") && into.file.isEmpty())
        return QStringLiteral("import needs the document to read");
    if (into.command == QLatin1String("import") && !into.out.isEmpty())
        return QStringLiteral("import takes no --out");
    return QString();
}

int runExport(TMotivationController &controller, ConsolePrompts &prompts, const Arguments &args)
{
    ExportSettings settings;
    const QString exportFolder = AppPaths::besideExecutable(QStringLiteral("export"));
    ExportCommand command(controller, prompts, exportFolder, settings);
    QString out = args.out;
    if (out.isEmpty()) {
        if (!QDir().mkpath(exportFolder)) {
            prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Ошибка создания локальной папки для экспорта."));
            return Failed;
        }
        out = QDir(exportFolder).filePath(ExportStamp::fileName(QDateTime::currentDateTime()));
    }
    if (!command.writeTo(out))
        return Failed;
    std::printf("%s\n", QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()).toLocal8Bit().constData());
    return Ok;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argList = QCoreApplication::arguments();
    if (argList.contains(QStringLiteral("--help")) || argList.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        return Ok;
    }
    Arguments args;
    if (const QString problem = parse(argList, args); !problem.isEmpty())
        return usageError(problem);

    const QString db = args.db.isEmpty() ? AppPaths::besideExecutable(QStringLiteral("database.abs")) : args.db;
    ConsolePrompts prompts(args.yes);
    if (args.command == QLatin1String("export") && !QFileInfo::exists(db)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Нет файла базы данных: %1").arg(db));
        return Failed;
    }

    int result = Failed;
    try {
        ContentDatabase::openOrCreate(db);
        {
            TMotivationController controller(ContentDatabase::connection(), prompts);
            if (args.command == QLatin1String("export"))
                result = runExport(controller, prompts, args);
            else
                result = TestXmlImport::ImportTestXml(controller, prompts, args.file) ? Ok : Failed;
        }
    } catch (const OperationError &e) {
        prompts.error(QStringLiteral("Ошибка"), e.text());
        result = Failed;
    }
    ContentDatabase::close();
    return result;
}
