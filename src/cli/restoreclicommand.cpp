/*
 * Puts a backup copy back in place of the current database content. validate() keeps the copy's
 * name and the --yes switch, which main() reads through answersYes() when it builds the prompts.
 * run() then finds the file, has it checked, asks for confirmation and restores, in that order, so
 * a refused copy or a "no" leaves before anything is replaced.
 */
#include "cli/restoreclicommand.h"

#include "cli/clicommandtable.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/prompts.h"
#include "core/store/backupsettings.h"
#include "core/store/databasebackup.h"
#include "core/store/databaserestore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

QString RestoreCliCommand::name() const
{
    return QStringLiteral("restore");
}

QString RestoreCliCommand::summary() const
{
    return QStringLiteral("replaces the content of the database with the copy COPY (a file name from the backups "
                          "list, or a path to it), after copying the current content to the backups folder. Asks "
                          "first; a damaged copy or a file that is no copy of this database is refused and the "
                          "database stays as it was.");
}

QList<QCommandLineOption> RestoreCliCommand::options() const
{
    return {CliCommandTable::yesOption()};
}

QList<CliCommand::Argument> RestoreCliCommand::arguments() const
{
    return {{QStringLiteral("COPY"), QStringLiteral("the copy to restore")}};
}

QString RestoreCliCommand::validate(const QCommandLineParser &parser, const QStringList &arguments)
{
    m_copy = arguments.value(0);
    // The switch only answers the question in run(); it does not skip the check of the copy.
    m_yes = parser.isSet(CliCommandTable::yesOption());
    return QString();
}

bool RestoreCliCommand::answersYes() const
{
    return m_yes;
}

int RestoreCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    const QSqlDatabase &database = controller.database();
    // A bare file name is one from the list of copies; anything with a folder is a path.
    const QString copy = m_copy.contains(QLatin1Char('/'))
                             ? QFileInfo(m_copy).absoluteFilePath()
                             : QDir(DatabaseBackup::folderOf(database.databaseName())).filePath(m_copy);
    // The clock is passed as a function, so DatabaseRestore can ask for the time when it needs it.
    // The last argument is the number of copies the backup settings keep.
    DatabaseRestore restore(database, &QDateTime::currentDateTime, BackupSettings::keptCopies());
    // Comes before the question, so nobody is asked to confirm a copy that cannot be used. No
    // result is looked at here: a refusal stops the run by an exception, which main's guarded()
    // turns into a message and the Failed exit code.
    restore.check(copy);
    if (!prompts.confirm(QStringLiteral("Подтверждение"),
                         QStringLiteral("Восстановить базу данных из копии %1? Все существующие данные будут заменены.")
                             .arg(QFileInfo(copy).fileName())))
        return Failed;
    // The returned path is the copy made of the former content. It is named in the message below,
    // so the person knows which copy would undo this restore.
    const QString before = restore.restore(copy);
    prompts.information(QStringLiteral("Информация"),
                        QStringLiteral("База данных восстановлена из копии %1; прежние данные сохранены в копии %2")
                            .arg(QFileInfo(copy).fileName(), QFileInfo(before).fileName()));
    return Ok;
}
