/*
 * Inserts an interpretation through the motivation controller's database and then brings the
 * controller's open list up to date.
 */
#include "core/scoring/interpretationoperations.h"

#include "core/scheme/tmotivationcontroller.h"
#include "core/store/sql.h"

namespace InterpretationOperations {

// The key for the reload comes from the open query's own bound value: with the list open on target
// 3, an insert for target 5 stores the row under 5 and reads target 3 again. With no active query
// only the insert happens.
void InsertInterpretation(TMotivationController &controller, const RInterpretationData &item, int targetKey)
{
    Sql::exec(controller.Database,
             QStringLiteral("insert into interpretations (iTargetID, vcType, vcName, vcMarkScale, vcVisible,vcFunc, "
                            "vcArgs, vcText) values (:targetID, :type, :name, :markscale, :visible, :func, :args, :text)"),
             {{QStringLiteral(":targetID"), targetKey},
              {QStringLiteral(":type"), item.TypeText},
              {QStringLiteral(":name"), item.Name},
              {QStringLiteral(":markscale"), item.MarkScale},
              {QStringLiteral(":visible"), item.Visible},
              {QStringLiteral(":func"), item.Func},
              {QStringLiteral(":args"), item.Args},
              {QStringLiteral(":text"), item.Text}});
    // The open list stays on the target it was loaded for, which need not be this one.
    if (controller.qInterpretations.isActive())
        controller.LoadInterpretations(controller.qInterpretations.boundValue(QStringLiteral(":1")).toInt());
}

}
