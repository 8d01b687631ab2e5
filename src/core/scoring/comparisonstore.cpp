#include "core/scoring/comparisonstore.h"

#include "core/store/sql.h"

namespace {

enum NodeType { Calculation = 5, Text = 6, OrGroup = 7, OrMember = 8, Condition = 9 };

}

int ComparisonStore::newKeyOfTarget(int targetKey)
{
    return Sql::scalar(m_db,
                       QStringLiteral("select Max( iComparsionID) from comparsions where iTargetID = :1"),
                       Sql::args(targetKey))
        .toInt();
}

int ComparisonStore::AddComparison(const RInterpretationData &item, int targetKey)
{
    int type = Calculation;
    if (item.TypeText.compare(QLatin1String("compare"), Qt::CaseInsensitive) == 0)
        type = Condition;
    else if (item.TypeText.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        type = Text;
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
