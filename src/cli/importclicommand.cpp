#include "cli/importclicommand.h"

#include "cli/clicommandtable.h"
#include "core/interchange/testxmlimport.h"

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
    return true;
}

int ImportCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    return TestXmlImport::ImportTestXml(controller, prompts, m_file) ? Ok : Failed;
}
