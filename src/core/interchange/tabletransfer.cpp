/*
 * Moves the answers table between the database and a file, with the controller supplying the
 * database, the scheme tree, the history and the view notifications. An import runs in a fixed
 * order: parse and check, build the preview state, let the editor change that state, then write.
 * The editor's choice comes back through the same state object.
 */
#include "core/interchange/tabletransfer.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/interchange/answertable.h"
#include "core/interchange/tableimport.h"
#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"

#include <QFile>

#include <optional>

namespace TableTransfer {

void exportTable(TMotivationController &controller, const QString &path)
{
    // The export reads the database, so edits still held by the page would be missing from the
    // file without this.
    controller.commitPageEdits();
    AnswerTable::exportToFile(controller.database(), path);
}

int defaultTarget(TMotivationController &controller, const TableImportState &state)
{
    QModelIndex node = controller.focusedNode();
    // Climbs from anything below a target up to it; a focused motivation stops the loop at once
    // and gets the fallback below.
    while (node.isValid() && controller.schemeTree().nodeData(node).Kind > SchemeNodeData::Target)
        node = node.parent();
    if (node.isValid() && controller.schemeTree().nodeData(node).Kind == SchemeNodeData::Target) {
        const int key = controller.schemeTree().nodeData(node).ID;
        for (qsizetype i = 0; i < state.targets.size(); ++i) {
            if (state.targets.at(i).key == key)
                return int(i);
        }
    }
    return state.targets.size() == 1 ? 0 : -1;
}

bool importTable(TMotivationController &controller, Prompts &prompts, const QString &path,
                 const TableImportEditor &editor)
{
    const QString caption = QStringLiteral("Импорт из таблицы");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.error(caption, QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
        return false;
    }
    // The page's edits are stored first, so the preview counts what is really there.
    controller.commitPageEdits();
    // Optional because the table is built inside the try block but used after it.
    std::optional<TableImport> table;
    try {
        BusyCursor busy(prompts);
        table = TableImport::read(controller.database(), file.readAll());
    } catch (const DatabaseError &) {
        throw;
    } catch (const OperationError &e) {
        prompts.error(caption, e.text());
        return false;
    }
    TableImportState state = table->preview();
    state.file = path;
    state.targetIndex = defaultTarget(controller, state);
    if (!editor(state))
        return false;
    // Stays 0 when every group already exists, since no target is needed then.
    int target = 0;
    if (state.createsGroups()) {
        // With three targets, 0 to 2 pass; -1 or 3 is refused before anything is written.
        if (state.targetIndex < 0 || state.targetIndex >= state.targets.size()) {
            prompts.error(caption, QStringLiteral("Не выбрана цель для новых групп"));
            return false;
        }
        target = state.targets.at(state.targetIndex).key;
    }
    {
        // The block ends the history step and the busy cursor before the views reload; if apply
        // throws, no reset is announced.
        BusyCursor busy(prompts);
        const UndoLog::Step step(controller.undoLog(), QStringLiteral("импорт из таблицы"));
        table->apply(target);
    }
    controller.notifier().announceReset();
    return true;
}

}
