#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The community identifiers that tie groups together.
class GroupCommunities
{
public:
    explicit GroupCommunities(const QSqlDatabase &db) : m_db(db) {}

    // "[нет]", then the decimal text of every identifier in use by groups, ascending.
    QStringList communitiesInUse();
    // The position in items of the group's own identifier; 0 ("[нет]") when it has none.
    int ownCommunityIndex(int groupKey, const QStringList &items);

private:
    QSqlDatabase m_db;
};
