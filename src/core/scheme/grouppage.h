#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>

class TMotivationController;

// What the group page shows for one group.
struct GroupPageState
{
    QString title;        // vcGroupText
    QString code;         // vcGroupCaption, for the status bar
    QString instruction;  // vcGroupName
    bool canExit = false; // iCanExitFlag is 1
    QStringList communities; // "[нет]", then every community in use by groups, ascending
    int communityIndex = 0;  // the group's own community, or 0 for "[нет]"
};

namespace GroupPage {

// Reads the group of a scheme node of kind 3 and sets the controller's current group and
// motivation. A group that is not found gives empty texts.
GroupPageState Load(TMotivationController &controller, const QModelIndex &groupNode);

// Stores the three editable values of the group the page shows (the current group), whatever
// changed, and gives its tree node the new title (its code while the title is empty). The node
// shows the title even when the statement then fails.
void Save(TMotivationController &controller, const QString &title, const QString &instruction, bool canExit);

// The status-bar code of the group that holds a question node.
QString CodeOfGroup(TMotivationController &controller, int groupKey);

}
