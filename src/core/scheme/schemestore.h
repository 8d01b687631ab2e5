#pragma once

#include "core/scheme/schemerow.h"
#include "core/store/contentchange.h"

#include <QSqlDatabase>
#include <QString>

class ChartModel;
class SchemeNotifier;
class SchemeTreeModel;

// Every statement on the scheme's rows (motivations, targets, groups and the questions directly
// in groups): reading them for the views, inserting, renaming and deleting them. Each write is
// announced through the notifier once it is in the database, with the row as it now stands.
class SchemeStore
{
public:
    SchemeStore(const QSqlDatabase &db, SchemeNotifier &notifier);

    // Rebuilds the scheme tree and the org chart from the database, each in one walk.
    void LoadSchemeTree(SchemeTreeModel &tree);
    void RebuildChart(ChartModel &chart);

    // One row of a scheme table; gives its new key. Kind 3 takes the given code, or the next
    // free one when it is empty.
    int InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey);
    QString NextGroupCode();
    // A group with every value of its page in one statement (the import makes a hundred
    // thousand of them); gives its key.
    int insertGroupRow(int targetKey, const QString &code, const QString &title, const QString &instruction,
                       int canExit);
    // The caption of a motivation, target or group; nothing for other kinds.
    void UpdateNodeText(int kind, int key, const QString &text);
    // The row with everything below it, in one transaction: a failure leaves every row in place.
    void deleteNode(int kind, int key);

    // The row as stored now; kind 0 when there is none.
    SchemeRow readRow(int kind, int key);
    // Gives a motivation or target added by the author a name of its own at once ("m12",
    // "g7", with "_2", "_3", … when taken): the goal choice finds goals by name, so an empty or
    // shared one cannot be told apart. Other kinds are left alone.
    void nameNewNode(int kind, int key);
    // Announces a row that another writer (a page, a dialog) has just changed.
    void announceChanged(int kind, int key);

    bool hasMotivations();

    // Tells the scheme's views of the rows of its four tables among these (rows an undo put
    // back, took away or changed), each as it is stored now; rows of other tables are left out.
    void announceRows(const ContentChanges &changes);
    // The scheme kind of a table's rows; 0 for a table that is not the scheme's.
    static int kindOfTable(const QString &table);

private:
    void announceInserted(int kind, int key);

    QSqlDatabase m_db;
    SchemeNotifier &m_notifier;
};
