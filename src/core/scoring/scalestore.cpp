#include "core/scoring/scalestore.h"

#include "core/store/sql.h"

void ScaleStore::AddScale(const RScaleData &scale, int motivationKey)
{
    Sql::exec(m_db,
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
    ReloadScales();
}

void ScaleStore::ReloadScales()
{
    Sql::fill(m_scales, m_db, QStringLiteral("select * from scales"));
}
