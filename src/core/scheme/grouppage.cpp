/*
 * Reads and stores the texts and exit flag of one group. Loading goes through the target's groups,
 * so a group key that belongs to another target yields the default state.
 */
#include "core/scheme/grouppage.h"

#include "core/scheme/schemelevels.h"
#include "core/store/sql.h"

namespace GroupPage {

GroupPageState load(const QSqlDatabase &db, int groupKey, int targetKey)
{
    GroupPageState state;
    SchemeLevels levels(db);
    QSqlQuery &groups = levels.OpenChildren(3, targetKey);
    if (!groups.isValid())
        return state;
    // The query already stands on its first row, so the body runs before next(); a plain while
    // loop would skip that group.
    do {
        if (Sql::integer(groups, "iGroupID") != groupKey)
            continue;
        state.title = Sql::text(groups, "vcGroupText");
        state.code = Sql::text(groups, "vcGroupCaption");
        state.instruction = Sql::text(groups, "vcGroupName");
        // A null flag counts as no, as does any value other than 1.
        const QVariant flag = groups.value(QStringLiteral("iCanExitFlag"));
        state.canExit = !flag.isNull() && flag.toInt() == 1;
        break;
    } while (groups.next());
    return state;
}

void save(const QSqlDatabase &db, int groupKey, const QString &title, const QString &instruction, bool canExit)
{
    // The numbers follow the order of the arguments, not of the statement: the key is :3 and the
    // flag :4.
    Sql::exec(db, QStringLiteral("update groups set vcGroupText = :1, vcGroupName = :2, iCanExitFlag = :4 where iGroupID = :3"),
              Sql::args(title, instruction, groupKey, canExit ? 1 : 0));
}

QString codeOfGroup(const QSqlDatabase &db, int groupKey)
{
    return Sql::scalar(db, QStringLiteral("select vcGroupCaption from groups where iGroupID = :iGroupID"),
                       {{QStringLiteral(":iGroupID"), groupKey}})
        .toString();
}

}
