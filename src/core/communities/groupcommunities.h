#pragma once

#include "core/communities/communitytreestate.h"

#include <QSqlDatabase>
#include <QStringList>

class Prompts;

// The community box of the group page as it stands: its items ("[нет]" first) and the chosen one.
struct CommunityComboState
{
    QStringList items;
    int index = 0;

    // The chosen item read as an identifier: 0 for "[нет]" and anything else that is no number.
    int number() const;
    // Chooses the item of that number when it is listed; otherwise the choice stays.
    void selectNumber(int number);
};

// The community identifiers that tie groups together.
class GroupCommunities
{
public:
    explicit GroupCommunities(const QSqlDatabase &db) : m_db(db) {}

    // "[нет]", then the decimal text of every identifier in use by groups, ascending.
    QStringList communitiesInUse();
    // The position in items of the group's own identifier; 0 ("[нет]") when it has none.
    int ownCommunityIndex(int groupKey, const QStringList &items);

    // "Дерево общности": the person picks an identifier, or a group whose identifier the current
    // group is to share (a group without one gets a new one, added to the box, first); the box then
    // chooses it and the current group stores what the box shows. False when the person cancelled
    // (nothing written). Database errors throw DatabaseError, and then nothing is written.
    bool linkThroughTree(Prompts &prompts, int groupKey, CommunityComboState &combo,
                         const CommunityTreeChooser &chooser);
    // The person chose another item of the box: the group stores it unless it holds it already.
    void storeComboChoice(int groupKey, const CommunityComboState &combo);

private:
    void writeCommunity(int groupKey, int community);

    QSqlDatabase m_db;
};
