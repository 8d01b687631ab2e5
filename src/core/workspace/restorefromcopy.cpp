/*
 * Runs the whole exchange with the person that replaces the open database's content by a backup
 * copy: list the copies, let one be chosen, refuse a damaged one, ask again, restore, report.
 * Leaving before the final confirmation returns false with the content untouched. After it, both
 * success and a caught failure reload the scales, because the data sets were released before the
 * restore.
 */
#include "core/workspace/restorefromcopy.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"
#include "core/store/databaserestore.h"

#include <QFileInfo>

namespace RestoreFromCopy {

namespace {

const QString Caption = QStringLiteral("Восстановление из копии");

QString stampText(const BackupCopy &copy)
{
    return copy.stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

}

bool run(TMotivationController &controller, Prompts &prompts, int kept, const RestoreChooser &choose)
{
    RestoreChoice choice;
    {
        BusyCursor busy(prompts);
        choice.copies = BackupList::ofDatabase(controller.database().databaseName());
    }
    if (choice.copies.isEmpty()) {
        prompts.information(Caption, QStringLiteral("Копий базы данных нет: они делаются перед импортом, "
                                                     "восстановлением и очисткой общностей."));
        return false;
    }
    // An empty chooser counts as a cancel, and the index is checked against the list, so the
    // initial -1 never reaches at().
    if (!choose || !choose(choice) || choice.chosen < 0 || choice.chosen >= choice.copies.size())
        return false;
    const BackupCopy &copy = choice.copies.at(choice.chosen);
    if (copy.damaged()) {
        prompts.error(Caption, QStringLiteral("Копия %1 повреждена: %2").arg(copy.fileName, copy.problem));
        return false;
    }
    if (!prompts.confirm(Caption, QStringLiteral("Заменить всё содержимое базы данных содержимым копии от %1? "
                                                 "Перед заменой с текущего содержимого будет снята копия.")
                                      .arg(stampText(copy))))
        return false;

    QString saved;
    try {
        BusyCursor busy(prompts);
        // Nothing before the restore can be taken back any more: the copy made first keeps it.
        controller.releaseDataSets();
        // Locals are destroyed in reverse order when the block is left, also by an exception: the
        // batch ends before the suspension of the history, and the busy cursor object is gone
        // before a message is shown.
        UndoLog::Suspend unrecorded(controller.undoLog());
        SchemeNotifier::Batch batch(controller.notifier());
        saved = DatabaseRestore(controller.database(), &QDateTime::currentDateTime, kept).restore(copy.path);
        controller.notifier().announceReset();
    } catch (const OperationError &error) {
        controller.ReloadScales();
        prompts.error(Caption, error.text());
        return false;
    }
    controller.ReloadScales();
    prompts.information(Caption, QStringLiteral("Содержимое восстановлено из копии от %1. Прежнее содержимое "
                                                "сохранено в копии %2.")
                                     .arg(stampText(copy), QFileInfo(saved).fileName()));
    return true;
}

}
