#pragma once

#include "core/store/contentchange.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class TMotivationController;

// A group's code as the author changes it: the jumps of answers lead to a group by its code, so
// the window lists the answers that jump to the group and offers to take them along.
struct GroupCodeRenameState
{
    QString oldCode;
    QString newCode;        // edited
    QStringList jumps;      // the answers that jump to the old code, one line each
    bool rewriteJumps = true; // edited: take them along
};

// Shows the state for editing; true when the author confirmed.
using GroupCodeEditor = std::function<bool(GroupCodeRenameState &)>;

namespace GroupCodeRename {

// The state of the group: its code and what jumps to it. Throws DatabaseError.
GroupCodeRenameState load(const QSqlDatabase &db, int groupKey);

// What is wrong with the edited code (empty, or another group's); empty when it can be stored.
// Throws DatabaseError.
QString problem(const QSqlDatabase &db, const GroupCodeRenameState &state);

// Stores the code and, when asked, the jumps that lead to the old one; gives the answers changed
// for the caller to announce. Throws DatabaseError.
ContentChanges store(const QSqlDatabase &db, int groupKey, const GroupCodeRenameState &state);

// The command on the focused group of the scheme tree (nothing for another node): the editor
// shows the code and the jumps to it; a code that cannot be stored is told and nothing changes;
// otherwise the code and the jumps taken along are one step of the history, and the views
// follow. True when something was stored. Throws DatabaseError.
bool renameFocusedGroup(TMotivationController &controller, const GroupCodeEditor &editor);

}
