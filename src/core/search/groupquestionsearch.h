#pragma once

#include "core/search/searchtarget.h"
#include "core/search/tsearchcontroller.h"

#include <QSqlDatabase>

class Prompts;

// The main window's "find a group or a question": gathers every group and question of the test
// into the scratch table MEMORY.findtable, one search text each, lets the person pick one of
// them in "Быстрый переход", and says which group or question was picked. Going there in the
// scheme is the window's business.
class GroupQuestionSearch
{
public:
    GroupQuestionSearch(const QSqlDatabase &database, Prompts &prompts);

    // The whole command, the person picking through picker; throws DatabaseError when a
    // statement fails.
    SearchTarget run(const SearchPicker &picker);

    // Empties MEMORY.findtable (making it first when needed) and fills it afresh from the
    // content tables; the hourglass shows meanwhile.
    void fillFindTable();

    // The search text of a group and of a question as the picker lists them.
    static QString groupSearchText(const QString &groupText, const QString &groupName,
                                   const QString &motivationText, const QString &targetText);
    static QString questionSearchText(const QString &questionMale, const QString &motivationText,
                                      const QString &targetText);

private:
    QSqlDatabase m_database;
    Prompts &m_prompts;
};
