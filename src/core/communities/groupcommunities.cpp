/*
 * Reads and stores the community of a group, and keeps the page's box in step with it. The box
 * holds identifiers as decimal text, and number() and selectNumber() convert between that text and
 * the stored integer. Linking through the tree works on a copy of the box inside a transaction and
 * hands the copy back after the commit. Both ways of choosing end in writeCommunity().
 */
#include "core/communities/groupcommunities.h"

#include "core/communities/communitytreeselection.h"
#include "core/store/sql.h"

int CommunityComboState::number() const
{
    if (index < 0 || index >= items.size())
        return 0;
    bool ok = false;
    const int read = items.at(index).toInt(&ok);
    return ok ? read : 0;
}

void CommunityComboState::selectNumber(int number)
{
    // Compares whole texts, so 1 does not match "12".
    const int at = int(items.indexOf(QString::number(number)));
    if (at >= 0)
        index = at;
}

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
    // An unset or zero identifier yields no row and so an invalid value, which leads to position
    // 0, as does a value missing from items.
    const int at = own.isValid() ? int(items.indexOf(own.toString())) : -1;
    return at < 0 ? 0 : at;
}

bool GroupCommunities::linkThroughTree(Prompts &prompts, int groupKey, CommunityComboState &combo,
                                       const CommunityTreeChooser &chooser)
{
    const CommunityChoice choice = SelectGroupCommunity(m_db, prompts, groupKey, combo.number(), chooser);
    if (choice.cancelled())
        return false;

    // The box changes only once both groups are stored, so a failed write leaves it as it was.
    CommunityComboState shown = combo;
    // Opened only after the tree has been answered, so no transaction stays open while the person
    // is choosing.
    Sql::Transaction transaction(m_db);
    if (choice.isCommunity) {
        shown.selectNumber(choice.number);
    } else {
        // A null community reads as 0 here, so unset and zero both count as having none to lend.
        const int lent = Sql::scalar(m_db, QStringLiteral("select iCommunity from groups where iGroupID = :1"),
                                     Sql::args(choice.number))
                             .toInt();
        if (lent != 0) {
            shown.selectNumber(lent);
        } else {
            // One above the largest in use: 7 gives 8. When no group has a value, max is null,
            // reads as 0 and gives 1.
            const int made = Sql::scalar(m_db, QStringLiteral("select max( iCommunity) as im from groups")).toInt() + 1;
            shown.items << QString::number(made);
            shown.index = int(shown.items.size()) - 1;
            // The picked group gets the new number in the same transaction as the current group,
            // so one is never stored without the other.
            writeCommunity(choice.number, made);
        }
    }
    writeCommunity(groupKey, shown.number());
    transaction.commit();
    combo = shown;
    return true;
}

void GroupCommunities::storeComboChoice(int groupKey, const CommunityComboState &combo)
{
    const int stored = Sql::scalar(m_db, QStringLiteral("select iCommunity from groups where iGroupID = :1"),
                                   Sql::args(groupKey))
                           .toInt();
    // Null also reads as 0, so choosing "[нет]" for a group without a community writes nothing and
    // leaves the null in place.
    if (stored != combo.number())
        writeCommunity(groupKey, combo.number());
}

void GroupCommunities::writeCommunity(int groupKey, int community)
{
    Sql::exec(m_db, QStringLiteral("update groups set iCommunity = :1 where iGroupID = :2"),
              Sql::args(community, groupKey));
}
