#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Reads the group among the groups of its target; a group that is not found gives empty texts.
// The communities are the caller's to fill.
GroupPageState load(const QSqlDatabase &db, int groupKey, int targetKey);

// Stores the three editable values of the group, whatever changed.
void save(const QSqlDatabase &db, int groupKey, const QString &title, const QString &instruction, bool canExit);

// The status-bar code of the group that holds a question node.
QString codeOfGroup(const QSqlDatabase &db, int groupKey);

}
