/*
 * Changes the code by which answers jump to a group and, if asked, rewrites those jumps with it.
 * The command loads the present code and its jumps into a state, hands that to the editor, checks
 * the edited code and only then writes, inside a named undo step. Loading, checking and storing
 * need no more than a database and that state, whose old code has to stay as loaded because both
 * the check and the rewrite go by it.
 */
#include "core/editor/groupcoderename.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/prompts.h"
#include "core/scheme/groupcodes.h"
#include "core/store/sql.h"

namespace GroupCodeRename {

GroupCodeRenameState load(const QSqlDatabase &db, int groupKey)
{
    GroupCodeRenameState state;
    state.oldCode = Sql::scalar(db, QStringLiteral("select vcGroupCaption from groups where iGroupID = :1"),
                                Sql::args(groupKey))
                        .toString();
    // The editor starts from the present code, so confirming without typing leaves both equal and
    // the command stores nothing.
    state.newCode = state.oldCode;
    for (const int answer : GroupCodes::jumpsTo(db, state.oldCode)) {
        // The answer, its question and the group the question stands in (a list member's list's).
        QSqlQuery row = Sql::run(db,
                                 QStringLiteral("select a.vcMale, q.vcQuestionMale, coalesce(g.vcGroupCaption, lg.vcGroupCaption) "
                                                "from answers a join questions q on q.iQuestionID = a.iQuestionID "
                                                "left join groups g on g.iGroupID = q.iGroupID "
                                                "left join questions l on l.iQuestionID = q.iQListID "
                                                "left join groups lg on lg.iGroupID = l.iGroupID "
                                                "where a.iAnswerID = :1"),
                                 Sql::args(answer));
        // An answer whose question is missing gives no row from the inner join and is left off the
        // list; the rewrite does not go by this list.
        if (row.next())
            state.jumps << QStringLiteral("группа %1, вопрос «%2»: ответ «%3»")
                               .arg(row.value(2).toString(), row.value(1).toString(), row.value(0).toString());
    }
    return state;
}

QString problem(const QSqlDatabase &db, const GroupCodeRenameState &state)
{
    const QString code = state.newCode.trimmed();
    if (code.isEmpty())
        return QStringLiteral("Код группы не может быть пустым");
    // An unchanged code skips the lookup, since the group itself is stored under it.
    if (code != state.oldCode && GroupCodes::isTaken(db, code))
        return QStringLiteral("Код %1 уже есть у другой группы").arg(code);
    return QString();
}

ContentChanges store(const QSqlDatabase &db, int groupKey, const GroupCodeRenameState &state)
{
    const QString code = state.newCode.trimmed();
    // The commit follows both writes: a throw while the jumps are rewritten skips it.
    Sql::Transaction transaction(db);
    Sql::exec(db, QStringLiteral("update groups set vcGroupCaption = :1 where iGroupID = :2"), Sql::args(code, groupKey));
    const ContentChanges changes =
        state.rewriteJumps ? GroupCodes::rewriteJumps(db, state.oldCode, code) : ContentChanges();
    transaction.commit();
    return changes;
}

bool renameFocusedGroup(TMotivationController &controller, const GroupCodeEditor &editor)
{
    const SchemeNodeData node = controller.focusedData();
    if (!controller.focusedNode().isValid() || node.Kind != SchemeNodeData::Group)
        return false;
    // Text still in the page is stored before the load and outside the rename's step.
    controller.commitPageEdits();
    const QSqlDatabase &db = controller.database();
    GroupCodeRenameState state = load(db, node.ID);
    if (!editor(state) || state.newCode.trimmed() == state.oldCode)
        return false;
    if (const QString wrong = problem(db, state); !wrong.isEmpty()) {
        controller.prompts().error(QStringLiteral("Ошибка"), wrong);
        return false;
    }
    ContentChanges changes;
    {
        const UndoLog::Step step(controller.undoLog(), QStringLiteral("изменение кода группы %1 на %2")
                                                           .arg(state.oldCode, state.newCode.trimmed()));
        changes = store(db, node.ID, state);
    }
    SchemeStore(db, controller.notifier()).announceChanged(SchemeNodeData::Group, node.ID);
    if (!changes.isEmpty())
        controller.notifier().announce(changes);
    controller.RebuildChart();
    return true;
}

}
