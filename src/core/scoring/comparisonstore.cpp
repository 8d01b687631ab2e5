/*
 * Keeps a target's comparison items in the table comparsions, one row per item, with iNodeType
 * telling which columns matter for it. The Add methods insert a row and then ask for its key with
 * a second query; reads of one item, updates and deletions go by that key. A condition inside a
 * group is tied to it by iOrComparsionID, so the group has to be added first. Reading a whole
 * target gives a flat list with the group keys beside the items, from which the tree model makes
 * the nesting. Nothing is cached: each call goes to m_db.
 */
#include "core/scoring/comparisonstore.h"

#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// These numbers are stored in iNodeType and repeat those of ComparisonTreeModel::NodeTypes. A
// change has to be made in both places and would give the rows already stored another meaning.
enum NodeType { Calculation = 5, Text = 6, OrGroup = 7, OrMember = 8, Condition = 9 };

}

// Takes the largest key among the target's rows as that of the row just inserted, so it must run
// right after the insert and counts on keys that grow. With keys 4 and 9 and a new 15 it gives 15;
// without rows Max is NULL, which toInt makes 0.
int ComparisonStore::newKeyOfTarget(int targetKey)
{
    return Sql::scalar(m_db,
                       QStringLiteral("select Max( iComparsionID) from comparsions where iTargetID = :1"),
                       Sql::args(targetKey))
        .toInt();
}

int ComparisonStore::AddComparison(const RInterpretationData &item, int targetKey)
{
    // The kind comes from TypeText alone and case is ignored: "Compare" becomes 9, "TEXT" 6, an
    // empty or unknown type stays 5. item.NodeType is not looked at here, unlike in
    // UpdateComparison.
    int type = Calculation;
    if (item.TypeText.compare(QLatin1String("compare"), Qt::CaseInsensitive) == 0)
        type = Condition;
    else if (item.TypeText.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        type = Text;
    // The text fields are written whatever the kind is, so a row may hold values its kind does not
    // use; the tree model drops those on loading. iOrComparsionID is not set, since these items
    // belong to no group.
    Sql::exec(m_db,
             QStringLiteral("insert into comparsions (iTargetID, iNodeType, vcName, vcMarkScale, vcVisible,vcFunc, vcArgs, "
                            "vcText, vcEvaluate, vcYes, vcNo) values (:targetID, :type, :name, :markscale, :visible, "
                            ":func, :args, :text, :eval, :yes, :no)"),
             {{QStringLiteral(":targetID"), targetKey},
              {QStringLiteral(":type"), type},
              {QStringLiteral(":name"), item.Name},
              {QStringLiteral(":markscale"), item.MarkScale},
              {QStringLiteral(":visible"), item.Visible},
              {QStringLiteral(":func"), item.Func},
              {QStringLiteral(":args"), item.Args},
              {QStringLiteral(":text"), item.Text},
              {QStringLiteral(":eval"), item.Evaluate},
              {QStringLiteral(":yes"), item.Yes},
              {QStringLiteral(":no"), item.No}});
    return newKeyOfTarget(targetKey);
}

int ComparisonStore::AddOrComparison(int targetKey)
{
    Sql::exec(m_db, QStringLiteral("insert into comparsions (iTargetID, iNodeType) values (:targetID, :type)"),
             {{QStringLiteral(":targetID"), targetKey}, {QStringLiteral(":type"), int(OrGroup)}});
    return newKeyOfTarget(targetKey);
}

int ComparisonStore::AddCompare(int targetKey, int orKey, const QString &no, const QString &yes,
               const QString &evaluate)
{
    // The -1 is a sign for this method and is not stored: the row gets kind 9 and no group key.
    // Another orKey is stored as given with kind 8. Whether that group exists is not checked here;
    // a condition without its group is shown as an orphan by ComparisonTreeModel::arrange.
    if (orKey == -1) {
        Sql::exec(m_db,
                 QStringLiteral("insert into comparsions (iTargetID,iNodeType, vcEvaluate, vcYes, vcNo) "
                                "values (:target, :type, :eval, :yes, :no)"),
                 {{QStringLiteral(":target"), targetKey},
                  {QStringLiteral(":type"), int(Condition)},
                  {QStringLiteral(":eval"), evaluate},
                  {QStringLiteral(":yes"), yes},
                  {QStringLiteral(":no"), no}});
    } else {
        Sql::exec(m_db,
                 QStringLiteral("insert into comparsions (iOrComparsionID, iTargetID,iNodeType, vcEvaluate, vcYes, vcNo) "
                                "values (:orComparsionID, :target, :type, :eval, :yes, :no)"),
                 {{QStringLiteral(":orComparsionID"), orKey},
                  {QStringLiteral(":target"), targetKey},
                  {QStringLiteral(":type"), int(OrMember)},
                  {QStringLiteral(":eval"), evaluate},
                  {QStringLiteral(":yes"), yes},
                  {QStringLiteral(":no"), no}});
    }
    return Sql::scalar(m_db, QStringLiteral("select Max( iComparsionID) from comparsions")).toInt();
}

std::vector<ComparisonRow> ComparisonStore::comparisonsOfTarget(int targetKey)
{
    // Read once, front to back: a forward-only query keeps no copy of the rows it has passed.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // A failed prepare or exec throws, so it cannot be taken for a target without items.
    // ComparisonTreeFollower::reread counts on the exception to empty the tree.
    if (!query.prepare(QStringLiteral("select * from comparsions where iTargetID = :1")))
        throw DatabaseError(Sql::errorText(query.lastError()));
    query.bindValue(QStringLiteral(":1"), targetKey);
    if (!query.exec())
        throw DatabaseError(Sql::errorText(query.lastError()));
    // Columns by position, looked up once: a target may have thousands of items.
    const QSqlRecord columns = query.record();
    // indexOf gives -1 for a column the table lacks; its values then read as 0 or empty text.
    const int key = columns.indexOf(QStringLiteral("iComparsionID"));
    const int orKey = columns.indexOf(QStringLiteral("iOrComparsionID"));
    const int type = columns.indexOf(QStringLiteral("iNodeType"));
    const int name = columns.indexOf(QStringLiteral("vcName"));
    const int text = columns.indexOf(QStringLiteral("vcText"));
    const int markScale = columns.indexOf(QStringLiteral("vcMarkScale"));
    const int visible = columns.indexOf(QStringLiteral("vcVisible"));
    const int func = columns.indexOf(QStringLiteral("vcFunc"));
    const int args = columns.indexOf(QStringLiteral("vcArgs"));
    const int evaluate = columns.indexOf(QStringLiteral("vcEvaluate"));
    const int yes = columns.indexOf(QStringLiteral("vcYes"));
    const int no = columns.indexOf(QStringLiteral("vcNo"));

    std::vector<ComparisonRow> rows;
    while (query.next()) {
        ComparisonRow row;
        // A NULL group key reads as 0, which is how ComparisonRow says "no group".
        row.orKey = query.value(orKey).toInt();
        RInterpretationData &item = row.item;
        item.ComparsionID = query.value(key).toInt();
        item.NodeType = query.value(type).toInt();
        item.Name = query.value(name).toString();
        item.Text = query.value(text).toString();
        item.MarkScale = query.value(markScale).toString();
        item.Visible = query.value(visible).toString();
        item.Func = query.value(func).toString();
        item.Args = query.value(args).toString();
        item.Evaluate = query.value(evaluate).toString();
        item.Yes = query.value(yes).toString();
        item.No = query.value(no).toString();
        // item refers into row, so it must not be used once the row has been moved away.
        rows.push_back(std::move(row));
    }
    return rows;
}

RInterpretationData ComparisonStore::readComparison(int key)
{
    // Evaluate, Yes and No stay empty in the result even when the row holds them. UpdateComparison
    // leaves the same three columns alone, so reading an item, editing it and writing it back
    // loses none of them.
    QSqlQuery query = Sql::run(m_db, QStringLiteral("select * from comparsions where iComparsionID = :1"),
                               Sql::args(key));
    RInterpretationData item;
    if (!query.next())
        return item;
    item.ComparsionID = Sql::integer(query, "iComparsionID");
    item.NodeType = Sql::integer(query, "iNodeType");
    item.Name = Sql::text(query, "vcName");
    item.MarkScale = Sql::text(query, "vcMarkScale");
    item.Visible = Sql::text(query, "vcVisible");
    item.Func = Sql::text(query, "vcFunc");
    item.Args = Sql::text(query, "vcArgs");
    item.Text = Sql::text(query, "vcText");
    return item;
}

void ComparisonStore::UpdateComparison(const RInterpretationData &item)
{
    // The kind is taken from the record, so NodeType must be filled: with the default 0 the row
    // would stay in the table but be left out of the tree. A ComparsionID that is not in the table
    // changes nothing.
    Sql::exec(m_db,
             QStringLiteral("update comparsions set vcName = :name, iNodeType = :type, vcMarkScale = :markscale, "
                            "vcVisible = :visible, vcFunc = :func, vcArgs = :args, vcText = :text "
                            "where iComparsionId = :1"),
             {{QStringLiteral(":name"), item.Name},
              {QStringLiteral(":type"), item.NodeType},
              {QStringLiteral(":markscale"), item.MarkScale},
              {QStringLiteral(":visible"), item.Visible},
              {QStringLiteral(":func"), item.Func},
              {QStringLiteral(":args"), item.Args},
              {QStringLiteral(":text"), item.Text},
              {QStringLiteral(":1"), item.ComparsionID}});
}

void ComparisonStore::updateCompare(int key, int targetKey, const QString &evaluate, const QString &yes,
                                    const QString &no)
{
    // Both keys must match, so a key belonging to another target changes no row. The kind and the
    // group key are not touched: the condition stays where it stands.
    Sql::exec(m_db,
             QStringLiteral("update comparsions set vcEvaluate = :eval, vcYes = :yes, vcNo = :no "
                            "where iComparsionID = :ComparsionID and iTargetID = :targetID"),
             {{QStringLiteral(":eval"), evaluate},
              {QStringLiteral(":yes"), yes},
              {QStringLiteral(":no"), no},
              {QStringLiteral(":ComparsionID"), key},
              {QStringLiteral(":targetID"), targetKey}});
}

bool ComparisonStore::hasTarget(int targetKey)
{
    // Asks the table targets and not comparsions, because a target without items still exists and
    // a deleted one may leave its items behind.
    return Sql::scalar(m_db, QStringLiteral("select iTargetID from targets where iTargetID = :1"), Sql::args(targetKey))
        .isValid();
}

void ComparisonStore::DeleteComparison(int key)
{
    // A group without its conditions, or conditions left behind without their group, is worse
    // than no deletion at all.
    Sql::Transaction transaction(m_db);
    // For a group 12 with conditions 13 and 14 this removes 12 and the next statement 13 and 14;
    // for an item that is no group the next one finds nothing. An exception from either leaves
    // before the commit.
    Sql::exec(m_db, QStringLiteral("delete from comparsions where iComparsionID = :1"), Sql::args(key));
    Sql::exec(m_db, QStringLiteral("delete from comparsions where iOrComparsionID = :1"), Sql::args(key));
    transaction.commit();
}
