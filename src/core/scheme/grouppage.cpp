#include "core/scheme/grouppage.h"

#include "core/scheme/tmotivationcontroller.h"

#include "core/store/sql.h"

#include <QSqlRecord>

namespace GroupPage {

namespace {

QStringList communitiesInUse(const QSqlDatabase &db)
{
    QStringList items{QStringLiteral("[нет]")};
    QSqlQuery q = Sql::run(db, QStringLiteral("select DISTINCT iCommunity from groups where (iCommunity is not null) "
                                              "and (iCommunity <> 0) order by iCommunity"));
    while (q.next())
        items << q.value(0).toString();
    return items;
}

int ownCommunityIndex(const QSqlDatabase &db, int groupKey, const QStringList &items)
{
    const QVariant own = Sql::scalar(db, QStringLiteral("select iCommunity from groups where (iGroupID = :1) and "
                                                        "(iCommunity is not null) and (iCommunity <> 0) group by iCommunity"),
                                     {{QStringLiteral(":1"), groupKey}});
    const int at = own.isValid() ? int(items.indexOf(own.toString())) : -1;
    return at < 0 ? 0 : at;
}

}

GroupPageState Load(TMotivationController &controller, const QModelIndex &groupNode)
{
    const SchemeNodeData group = controller.SchemeTree.nodeData(groupNode);
    const QModelIndex targetNode = groupNode.parent();
    const int targetKey = controller.SchemeTree.nodeData(targetNode).ID;

    GroupPageState state;
    controller.OpenChildren(3, targetKey);
    QSqlQuery &groups = controller.qGroups;
    if (groups.isValid()) {
        do {
            if (groups.value(QStringLiteral("iGroupID")).toInt() != group.ID)
                continue;
            state.title = groups.value(QStringLiteral("vcGroupText")).toString();
            state.code = groups.value(QStringLiteral("vcGroupCaption")).toString();
            state.instruction = groups.value(QStringLiteral("vcGroupName")).toString();
            const QVariant flag = groups.value(QStringLiteral("iCanExitFlag"));
            state.canExit = !flag.isNull() && flag.toInt() == 1;
            break;
        } while (groups.next());
    }
    controller.CurrentGroupID = group.ID;
    state.communities = communitiesInUse(controller.Database);
    state.communityIndex = ownCommunityIndex(controller.Database, group.ID, state.communities);
    controller.CurrentMotivationID = controller.SchemeTree.nodeData(targetNode.parent()).ID;
    return state;
}

void Save(TMotivationController &controller, const QString &title, const QString &instruction, bool canExit)
{
    // The values belong to the group the page was loaded for; by the time an editor loses the
    // focus the tree may already have moved on to another node.
    const int key = controller.CurrentGroupID;
    const QModelIndex node = controller.SchemeTree.findFirst(SchemeNodeData::Group, key);
    if (key <= 0 || !node.isValid())
        return;
    controller.SchemeTree.setCaption(node, TMotivationController::groupCaption(title, CodeOfGroup(controller, key)));
    Sql::exec(controller.Database,
             QStringLiteral("update groups set vcGroupText = :1, vcGroupName = :2, iCanExitFlag = :4 where iGroupID = :3"),
             {{QStringLiteral(":1"), title}, {QStringLiteral(":2"), instruction},
              {QStringLiteral(":3"), key}, {QStringLiteral(":4"), canExit ? 1 : 0}});
}

QString CodeOfGroup(TMotivationController &controller, int groupKey)
{
    return Sql::scalar(controller.Database, QStringLiteral("select vcGroupCaption from groups where iGroupID = :iGroupID"),
                       {{QStringLiteral(":iGroupID"), groupKey}})
        .toString();
}

}
