#include "core/communities/groupcommunities.h"

#include "core/store/sql.h"

QStringList GroupCommunities::communitiesInUse()
{
    QStringList items{QStringLiteral("[нет]")};
    QSqlQuery q = Sql::run(m_db, QStringLiteral("select DISTINCT iCommunity from groups where (iCommunity is not null) "
                                                "and (iCommunity <> 0) order by iCommunity"));
    while (q.next())
        items << q.value(0).toString();
    return items;
}

int GroupCommunities::ownCommunityIndex(int groupKey, const QStringList &items)
{
    const QVariant own = Sql::scalar(m_db, QStringLiteral("select iCommunity from groups where (iGroupID = :1) and "
                                                          "(iCommunity is not null) and (iCommunity <> 0) group by iCommunity"),
                                     Sql::args(groupKey));
    const int at = own.isValid() ? int(items.indexOf(own.toString())) : -1;
    return at < 0 ? 0 : at;
}
