/*
 * Moves the test's questions and answers out to a CSV file or back in from the command line.
 * validate() has to run before run(): it turns the parsed line into the action, file, target name
 * and yes flag, and run() takes them without checking again. Export hands the file straight to
 * TableTransfer. Import passes TableTransfer a callback that settles the target for new groups,
 * prints what would change and asks for consent; the exit code follows from whether the import was
 * written.
 */
#include "cli/tableclicommand.h"

#include "cli/clicommandtable.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/interchange/tabletransfer.h"
#include "core/prompts/prompts.h"

#include <QCommandLineParser>

namespace {

const QString OutOption = QStringLiteral("out");
const QString TargetOption = QStringLiteral("target");
const QString ExportAction = QStringLiteral("export");
const QString ImportAction = QStringLiteral("import");

}

QString TableCliCommand::name() const
{
    return QStringLiteral("table");
}

QString TableCliCommand::summary() const
{
    return QStringLiteral("export writes one row per answer to a CSV file (--out); import reads such a FILE into the "
                          "groups of its codes, replacing their questions (a group that does not exist is made under "
                          "the target --target names). The import lists what it changes and asks first; a faulty "
                          "file changes nothing and its line is named.");
}

QList<QCommandLineOption> TableCliCommand::options() const
{
    return {QCommandLineOption(OutOption, QStringLiteral("export: the CSV file to write."), QStringLiteral("FILE")),
            QCommandLineOption(TargetOption,
                               QStringLiteral("import: the name of the target new groups go under; needed when there "
                                              "is more than one target."),
                               QStringLiteral("NAME")),
            CliCommandTable::yesOption()};
}

QList<CliCommand::Argument> TableCliCommand::arguments() const
{
    return {{QStringLiteral("export|import"), QStringLiteral("export or import")},
            {QStringLiteral("[FILE]"), QStringLiteral("the CSV file to read")}};
}

QList<CliCommand::Argument> TableCliCommand::argumentsFor(const QStringList &given) const
{
    // An empty list gives an empty first word, so a bare "table" or a misspelt action is described
    // with one argument, just as export is. Only "import" adds the file.
    const QList<Argument> all = arguments();
    if (given.value(0) == ImportAction)
        return all;
    return all.mid(0, 1);
}

QString TableCliCommand::validate(const QCommandLineParser &parser, const QStringList &arguments)
{
    // An empty return value means the line is accepted; any other text is the refusal.
    m_yes = parser.isSet(CliCommandTable::yesOption());
    m_target = parser.value(TargetOption);
    if (arguments.value(0) == ExportAction) {
        m_action = Action::Export;
        m_file = parser.value(OutOption);
        if (m_file.isEmpty())
            return QStringLiteral("table export needs --out FILE");
        // When both options are given, the message names --yes, since m_yes is tested first.
        if (parser.isSet(TargetOption) || m_yes)
            return QStringLiteral("table export takes no %1").arg(m_yes ? QStringLiteral("--yes") : QStringLiteral("--target"));
        return QString();
    }
    if (arguments.value(0) == ImportAction) {
        m_action = Action::Import;
        m_file = arguments.value(1);
        if (parser.isSet(OutOption))
            return QStringLiteral("table import takes no --out");
        return QString();
    }
    // m_action is left as it was here, so on a fresh command it stays Unknown and writes() still
    // answers true.
    return QStringLiteral("table needs export or import, not %1").arg(arguments.value(0));
}

int TableCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    if (m_action == Action::Export) {
        TableTransfer::exportTable(controller, m_file);
        return Ok;
    }
    bool targetMissing = false;
    const bool written = TableTransfer::importTable(controller, prompts, m_file, [&](TableImportState &state) {
        if (!m_target.isEmpty()) {
            // The index is cleared before the search, so that a target already set in the state
            // cannot stand in for a name that matches nothing. The comparison is exact and the
            // loop runs to the end, so of two targets with the same name the last is taken.
            state.targetIndex = -1;
            for (qsizetype i = 0; i < state.targets.size(); ++i) {
                if (state.targets.at(i).name == m_target)
                    state.targetIndex = int(i);
            }
            // An unknown name ends the import even when no group would have to be made.
            if (state.targetIndex < 0) {
                prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Нет цели с именем «%1»").arg(m_target));
                targetMissing = true;
                return false;
            }
        }
        for (const QString &line : state.summaryLines())
            prompts.information(QString(), line);
        // Without --target the index is the one the state arrived with; a negative one matters
        // only if new groups need a place.
        if (state.createsGroups() && state.targetIndex < 0) {
            prompts.error(QStringLiteral("Ошибка"),
                          QStringLiteral("Новые группы некуда поместить: укажите цель (--target ИМЯ)"));
            targetMissing = true;
            return false;
        }
        return prompts.confirm(QStringLiteral("Импорт из таблицы"),
                               QStringLiteral("Заменить вопросы этих групп строками таблицы?"));
    });
    if (written || targetMissing)
        return written ? Ok : Failed;
    // Turned down, or a faulty file (already told).
    return Failed;
}
