/*
 * Prints the list of database copies as tab-separated lines on standard output. The path of the
 * open database decides which copies are listed, and each one is formatted by a single helper. An
 * empty list leads to a message through the prompts instead of lines.
 */
#include "cli/backupsclicommand.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/prompts.h"
#include "core/store/backuplist.h"
#include "core/store/databasebackup.h"

#include <QDir>

#include <cstdio>

namespace {

QString line(const BackupCopy &copy)
{
    QStringList fields{copy.fileName, copy.stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))};
    // The third field holds either the problem or the counts, so both kinds of line have three
    // fields. The counts are read only for a copy that is not damaged.
    if (copy.damaged()) {
        fields << QStringLiteral("повреждена: %1").arg(copy.problem);
    } else {
        const BackupCounts &n = copy.counts;
        fields << QStringLiteral("мотиваций %1, целей %2, групп %3, вопросов %4, ответов %5")
                      .arg(n.motivations)
                      .arg(n.targets)
                      .arg(n.groups)
                      .arg(n.questions)
                      .arg(n.answers);
    }
    return fields.join(QLatin1Char('\t'));
}

}

QString BackupsCliCommand::name() const
{
    return QStringLiteral("backups");
}

QString BackupsCliCommand::summary() const
{
    return QStringLiteral("lists the copies of the database made before imports and restores, newest first, one "
                          "line each: file name, date and time, what the copy holds, or \"повреждена\" and why. "
                          "The copies are only read.");
}

QString BackupsCliCommand::validate(const QCommandLineParser &, const QStringList &)
{
    return {};
}

int BackupsCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    const QString database = controller.database().databaseName();
    const QList<BackupCopy> copies = BackupList::ofDatabase(database);
    // Having no copies is no failure: the message names the folder searched, the loop below prints
    // nothing and the exit code stays Ok.
    if (copies.isEmpty())
        prompts.information(QStringLiteral("Информация"),
                            QStringLiteral("Резервных копий нет: %1")
                                .arg(QDir::toNativeSeparators(DatabaseBackup::folderOf(database))));
    for (const BackupCopy &copy : copies)
        std::printf("%s\n", line(copy).toLocal8Bit().constData());
    std::fflush(stdout);
    return Ok;
}
