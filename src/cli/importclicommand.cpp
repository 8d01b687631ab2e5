/*
 * Replaces the database content with a test document, then reports what FlowCheck finds in the new
 * content. validate() has to run first: main() reads answersYes() right after it to build the
 * prompts, and run() reads the file name it kept.
 */
#include "cli/importclicommand.h"

#include "cli/clicommandtable.h"
#include "core/check/testcheck.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/flow/flowcheck.h"
#include "core/interchange/testxmlimport.h"

#include <cstdio>

#include <QCommandLineParser>

QString ImportCliCommand::name() const
{
    return QStringLiteral("import");
}

QString ImportCliCommand::summary() const
{
    return QStringLiteral("replaces the whole content of the database with the test in FILE. Asks first; "
                          "a failed import leaves the database as it was.");
}

QList<QCommandLineOption> ImportCliCommand::options() const
{
    return {CliCommandTable::yesOption()};
}

QList<CliCommand::Argument> ImportCliCommand::arguments() const
{
    return {{QStringLiteral("FILE"), QStringLiteral("the document to read")}};
}

QString ImportCliCommand::validate(const QCommandLineParser &parser, const QStringList &arguments)
{
    // main() has already compared the number of arguments with arguments(), and value(0) would
    // give an empty string rather than fail on an empty list.
    m_file = arguments.value(0);
    m_yes = parser.isSet(CliCommandTable::yesOption());
    return QString();
}

bool ImportCliCommand::answersYes() const
{
    return m_yes;
}

bool ImportCliCommand::createsDatabase() const
{
    // Lets main() skip its test that the database file exists, so an import can start from
    // nothing.
    return true;
}

int ImportCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    // The checks below read the database, so they make sense only once the new test is in it.
    if (!TestXmlImport::ImportTestXml(controller, prompts, m_file))
        return Failed;
    // A document may bring jumps to groups it lacks, or scales no answer can reach: the import
    // still succeeds, and the script's log says what the test holds.
    const QList<CheckItem> problems = FlowCheck::runAll(controller.database());
    // The findings go to the error stream and leave standard output empty. They do not change the
    // exit code: an import with three problems prints three lines and the summary, and still
    // returns Ok.
    for (const CheckItem &problem : problems)
        std::fprintf(stderr, "%s\n", problem.line().toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", TestCheck::summary(problems).toLocal8Bit().constData());
    std::fflush(stderr);
    return Ok;
}
