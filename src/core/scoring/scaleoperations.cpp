/*
 * Writes a new scale through the controller's own database connection and then has the controller
 * read its scales again, in that order, so that the fresh list contains the new row.
 */
#include "core/scoring/scaleoperations.h"

#include "core/scheme/tmotivationcontroller.h"
#include "core/store/sql.h"

namespace ScaleOperations {

void AddScale(TMotivationController &controller, const RScaleData &scale, int motivationKey)
{
    // The values are bound by name, so quotes in a caption or name need no escaping. Each
    // placeholder in the statement needs its entry in the list below; the key is left out for the
    // database to assign.
    Sql::exec(controller.Database,
             QStringLiteral("insert into scales (iMotivationID, vcScaleName, vcScaleCaption, vcScaleType, vcScaleGroup,"
                            "vcHighRangeMin, vcHighRangeMax, vcAvgRangeMin, vcAvgRangeMax, vcLowRangeMin, vcLowRangeMax, "
                            "vcScaleValuesList) values (:motivationID, :name, :caption, :type, :group, :hrmin, :hrmax, "
                            ":armin, :armax, :lrmin, :lrmax, :vlist)"),
             {{QStringLiteral(":motivationID"), motivationKey},
              {QStringLiteral(":name"), scale.Name},
              {QStringLiteral(":caption"), scale.Caption},
              {QStringLiteral(":type"), scale.ScaleType},
              {QStringLiteral(":group"), scale.Group},
              {QStringLiteral(":hrmin"), scale.HighMin},
              {QStringLiteral(":hrmax"), scale.HighMax},
              {QStringLiteral(":armin"), scale.AvgMin},
              {QStringLiteral(":armax"), scale.AvgMax},
              {QStringLiteral(":lrmin"), scale.LowMin},
              {QStringLiteral(":lrmax"), scale.LowMax},
              {QStringLiteral(":vlist"), scale.ValuesList}});
    controller.ReloadScales();
}

}
