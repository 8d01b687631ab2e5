/*
 * Keeps the scheme's database rows and the views' models in step. A load empties a model and walks
 * the tables from motivations downwards, turning each record into a SchemeRow and handing it to
 * the model's addRow. A write runs its SQL first and then goes to the notifier; inserts and
 * changes are read back from the table, so listeners get the stored row and not the caller's
 * arguments. While the notifier is batched, those two announcements are dropped together with
 * their read. announceRows sends a whole set of changes down the same path, sorted so that parents
 * come before their children.
 */
#include "core/scheme/schemestore.h"

#include "core/scheme/chartmodel.h"
#include "core/scheme/groupcodes.h"
#include "core/scheme/schemelevels.h"
#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/scheme/schemetreemodel.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <functional>

namespace {

// The delete statements of each kind, children first; each takes the node's key as :1.
QStringList cascadeStatements(int kind)
{
    // The order matters because the lower rows are found through the upper ones: were the targets
    // of motivation 5 deleted first, the subselects for its groups, questions and answers would
    // match nothing and those rows would stay behind.
    switch (kind) {
    case SchemeNodeData::Motivation:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1)))"),
                QStringLiteral("delete from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1))"),
                QStringLiteral("delete from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1)"),
                QStringLiteral("delete from targets where iMotivationID = :1"),
                QStringLiteral("delete from motivations where iMotivationID = :1")};
    case SchemeNodeData::Target:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID in (select iGroupID from groups where iTargetID =:1))"),
                QStringLiteral("delete from questions where iGroupID in (select iGroupID from groups where iTargetID =:1)"),
                QStringLiteral("delete from groups where iTargetID = :1"),
                QStringLiteral("delete from targets where iTargetID = :1")};
    case SchemeNodeData::Group:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID = :1)"),
                QStringLiteral("delete from questions where iGroupID=:1"),
                QStringLiteral("delete from groups where iGroupID = :1")};
    case SchemeNodeData::Question:
        return {QStringLiteral("delete from answers where iQuestionID = :1"),
                QStringLiteral("delete from questions where iQuestionID=:1")};
    }
    return {};
}

// Throws for a kind outside 1 to 4, so a caller cannot mistake a wrong kind for a row that does
// not exist.
QString rowStatement(int kind)
{
    switch (kind) {
    case SchemeNodeData::Motivation: return QStringLiteral("select * from motivations where iMotivationID = :1");
    case SchemeNodeData::Target: return QStringLiteral("select * from targets where iTargetID = :1");
    case SchemeNodeData::Group: return QStringLiteral("select * from groups where iGroupID = :1");
    case SchemeNodeData::Question: return QStringLiteral("select * from questions where iQuestionID = :1");
    }
    throw DatabaseError(QStringLiteral("Неизвестный вид узла: %1").arg(kind));
}

}

SchemeStore::SchemeStore(const QSqlDatabase &db, SchemeNotifier &notifier)
    : m_db(db), m_notifier(notifier)
{
}

namespace {

// Appends every row down to the deepest level to the model, parents before children, each level
// in the order its query gives. Each level has its own query, so the walk of a parent level
// survives the child's reopening.
template <typename Model>
void loadLevels(const QSqlDatabase &db, Model &model, int deepestLevel)
{
    // One set of level queries serves the whole walk. It has to outlive the recursion below, since
    // every depth keeps its place in its own query.
    SchemeLevels levels(db);
    // A group without questions needs no query of its own: a test of many empty groups (an
    // import of a hostile document) would otherwise run one per group.
    QSet<int> groupsWithQuestions;
    // The chart stops at groups, so for it this set is not filled and the query is saved.
    if (deepestLevel >= SchemeNodeData::Question) {
        QSqlQuery groups = Sql::run(db, QStringLiteral("select distinct iGroupID from questions"));
        while (groups.next())
            groupsWithQuestions.insert(groups.value(0).toInt());
    }
    // A std::function and not a plain auto lambda, because the body calls itself by name. It
    // captures by reference, which holds as long as it is called before loadLevels returns.
    std::function<void(int, int, const QModelIndex &)> loadLevel = [&](int level, int parentKey,
                                                                        const QModelIndex &parent) {
        // parentKey is a group's key at this level, so it can be looked up directly in the set.
        if (level == SchemeNodeData::Question && !groupsWithQuestions.contains(parentKey))
            return;
        // The recursive call inside the loop opens level + 1 and leaves this level's query on its
        // current row; sharing one query between levels would end the outer loop early.
        Sql::forEachRow(levels.OpenChildren(level, parentKey), [&](QSqlQuery &q) {
            const SchemeRow row = SchemeRow::fromQuery(level, q, parentKey);
            // The new node's index becomes the parent of the next level, which is why a row is
            // added before its children are read.
            const QModelIndex node = model.addRow(parent, row);
            if (level < deepestLevel)
                loadLevel(level + 1, row.key, node);
        });
    };
    loadLevel(SchemeNodeData::Motivation, 0, QModelIndex());
}

}

void SchemeStore::LoadSchemeTree(SchemeTreeModel &tree)
{
    // The walk appends, so without clearing first a second load would show every row twice.
    tree.clear();
    loadLevels(m_db, tree, SchemeNodeData::Question);
}

void SchemeStore::RebuildChart(ChartModel &chart)
{
    // Cleared for the same reason as the tree. Questions are left out by the deepest level, not by
    // a filter in the model.
    chart.clear();
    loadLevels(m_db, chart, SchemeNodeData::Group);
}

// The insert and the reading of its key are two statements. The largest key is the new row's as
// long as keys grow and nothing else inserts into that table in between. An unknown kind throws
// before anything is written.
int SchemeStore::InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey)
{
    int key = 0;
    switch (kind) {
    case SchemeNodeData::Motivation:
        Sql::exec(m_db, QStringLiteral("insert into motivations (vcMotivationText) values (:1)"), Sql::args(text));
        key = Sql::scalar(m_db, QStringLiteral("select Max(iMotivationID) from motivations")).toInt();
        break;
    case SchemeNodeData::Target:
        Sql::exec(m_db, QStringLiteral("insert into targets (iMotivationID, vcTargetText) values (:1, :2)"),
                  Sql::args(parentKey, text));
        key = Sql::scalar(m_db, QStringLiteral("select Max(iTargetID) from targets")).toInt();
        break;
    case SchemeNodeData::Group: {
        // A code given by the caller is stored as it is, with no test here for whether another
        // group has it.
        const QString code = groupCode.isEmpty() ? NextGroupCode() : groupCode;
        Sql::exec(m_db, QStringLiteral("insert into groups (iTargetID, vcGroupText, vcGroupCaption) values (:1, :2, :3)"),
                  Sql::args(parentKey, text, code));
        key = Sql::scalar(m_db, QStringLiteral("select Max(iGroupID) from groups")).toInt();
        break;
    }
    case SchemeNodeData::Question:
        Sql::exec(m_db, QStringLiteral("insert into questions (iGroupID, vcQuestionMale) values (:1, :2)"),
                  Sql::args(parentKey, text));
        key = Sql::scalar(m_db, QStringLiteral("select Max(iQuestionID) from questions")).toInt();
        break;
    default:
        throw DatabaseError(QStringLiteral("Неизвестный вид узла: %1").arg(kind));
    }
    // Comes after the switch so that all four kinds share it; key must be set by then, as the row
    // is looked up by it.
    announceInserted(kind, key);
    return key;
}

// Builds the name from the row's key, so the row must already be inserted. Only motivations and
// targets have an entry in Names; a group or question returns before any SQL runs.
void SchemeStore::nameNewNode(int kind, int key)
{
    struct Names
    {
        QString table, name, id, prefix;
    };
    Names names;
    if (kind == SchemeNodeData::Motivation)
        names = {QStringLiteral("motivations"), QStringLiteral("vcMotivationName"), QStringLiteral("iMotivationID"),
                 QStringLiteral("m")};
    else if (kind == SchemeNodeData::Target)
        names = {QStringLiteral("targets"), QStringLiteral("vcTargetName"), QStringLiteral("iTargetID"),
                 QStringLiteral("g")};
    else
        return;
    // The table and column names are this program's own, never the author's text.
    const QString taken = QStringLiteral("select count(*) from %1 where %2 = :1").arg(names.table, names.name);
    // The key makes the base name differ from row to row, so a clash arises only when such a name
    // was already given to another row.
    const QString base = names.prefix + QString::number(key);
    QString name = base;
    // Counts up until no row has the name. For motivation 12 it tries "m12", then "m12_2", then
    // "m12_3"; the suffix starts at 2 because the plain name stands for the first.
    for (int n = 2; Sql::scalar(m_db, taken, Sql::args(name)).toInt() > 0; ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    Sql::exec(m_db, QStringLiteral("update %1 set %2 = :1 where %3 = :2").arg(names.table, names.name, names.id),
              Sql::args(name, key));
    announceChanged(kind, key);
}

// Stores the code as passed, even when it is empty; unlike InsertContentRow it does not ask for
// the next free one.
int SchemeStore::insertGroupRow(int targetKey, const QString &code, const QString &title,
                                const QString &instruction, int canExit)
{
    Sql::exec(m_db,
              QStringLiteral("insert into groups (iTargetID, vcGroupText, vcGroupCaption, vcGroupName, iCanExitFlag) "
                             "values (:1, :2, :3, :4, :5)"),
              Sql::args(targetKey, title, code, instruction, canExit));
    const int key = Sql::scalar(m_db, QStringLiteral("select Max(iGroupID) from groups")).toInt();
    announceInserted(SchemeNodeData::Group, key);
    return key;
}

QString SchemeStore::NextGroupCode()
{
    return GroupCodes::nextFree(m_db);
}

void SchemeStore::UpdateNodeText(int kind, int key, const QString &text)
{
    static const QStringList statements = {
        QStringLiteral("update motivations set vcMotivationText=:1 where iMotivationID=:2"),
        QStringLiteral("update targets set vcTargetText=:1 where iTargetID=:2"),
        QStringLiteral("update groups set vcGroupText=:1 where iGroupID=:2"),
    };
    // Keeps kind - 1 within the list's indexes 0 to 2. Questions are turned away here, as their
    // text has no statement in the list.
    if (kind < SchemeNodeData::Motivation || kind > SchemeNodeData::Group)
        return;
    Sql::exec(m_db, statements.at(kind - 1), Sql::args(text, key));
    announceChanged(kind, key);
}

void SchemeStore::deleteNode(int kind, int key)
{
    // One transaction: a failure part-way leaves every row where it was.
    Sql::Transaction transaction(m_db);
    for (const QString &statement : cascadeStatements(kind))
        Sql::exec(m_db, statement, Sql::args(key));
    // The commit must precede the announcement, or views would drop a node whose row could still
    // come back through a rollback.
    transaction.commit();
    m_notifier.announceRemoved(kind, key);
}

SchemeRow SchemeStore::readRow(int kind, int key)
{
    QSqlQuery row = Sql::run(m_db, rowStatement(kind), Sql::args(key));
    // A default SchemeRow has kind 0, which no stored row has, so callers test kind to learn
    // whether the row was found.
    return row.next() ? SchemeRow::fromQuery(kind, row) : SchemeRow();
}

void SchemeStore::announceInserted(int kind, int key)
{
    // Tested before the read, so a large batch does not pay for one select per row.
    if (m_notifier.batched())
        return;
    const SchemeRow row = readRow(kind, key);
    if (row.kind != 0)
        m_notifier.announceInserted(row);
}

void SchemeStore::announceChanged(int kind, int key)
{
    if (m_notifier.batched())
        return;
    // The row may have gone since the caller changed it; kind 0 then ends the matter without an
    // announcement.
    const SchemeRow row = readRow(kind, key);
    if (row.kind != 0)
        m_notifier.announceChanged(row);
}

bool SchemeStore::hasMotivations()
{
    return Sql::scalar(m_db, QStringLiteral("select iMotivationID from motivations")).isValid();
}

int SchemeStore::kindOfTable(const QString &table)
{
    static const QHash<QString, int> kinds = {
        {QStringLiteral("motivations"), SchemeNodeData::Motivation},
        {QStringLiteral("targets"), SchemeNodeData::Target},
        {QStringLiteral("groups"), SchemeNodeData::Group},
        {QStringLiteral("questions"), SchemeNodeData::Question},
    };
    // A name not in the hash gives int's default 0, which lies below Motivation and serves as "not
    // a scheme table". The match is exact, including case.
    return kinds.value(table);
}

void SchemeStore::announceRows(const ContentChanges &changes)
{
    // Holders before what they hold, so an inserted row finds its parent's node; removals first,
    // so a row put back where another went finds its place free.
    ContentChanges ordered = changes;
    // Inserted question 9, removed group 4, inserted group 5 becomes removed group 4, inserted
    // group 5, inserted question 9. Removals compare as equal among themselves, so stability keeps
    // them in the order they came.
    std::stable_sort(ordered.begin(), ordered.end(), [](const ContentChange &a, const ContentChange &b) {
        const bool aRemoved = a.kind == ContentChange::Removed;
        const bool bRemoved = b.kind == ContentChange::Removed;
        if (aRemoved != bRemoved)
            return aRemoved;
        return !aRemoved && kindOfTable(a.table) < kindOfTable(b.table);
    });
    for (const ContentChange &change : std::as_const(ordered)) {
        const int kind = kindOfTable(change.table);
        if (kind == 0)
            continue;
        // Inserted and changed rows are read again by key, so one that no longer exists is passed
        // over. A removed row has nothing left to read and is announced by kind and key alone.
        switch (change.kind) {
        case ContentChange::Inserted: announceInserted(kind, change.key); break;
        case ContentChange::Changed: announceChanged(kind, change.key); break;
        case ContentChange::Removed: m_notifier.announceRemoved(kind, change.key); break;
        }
    }
}
