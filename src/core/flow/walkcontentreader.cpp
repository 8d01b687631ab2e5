#include "core/flow/walkcontentreader.h"

#include "core/flow/walkcourse.h"
#include "core/store/sql.h"

namespace WalkContentReader {

void read(const QSqlDatabase &db, WalkCourse &course)
{
    QSqlQuery scales = Sql::run(db, QStringLiteral("select vcScaleName, vcScaleCaption from scales order by iScaleID"));
    while (scales.next())
        course.scales.append({scales.value(0).toString(), scales.value(1).toString()});

    QSqlQuery rows = Sql::run(
        db, QStringLiteral("select t.iTargetID, t.vcTargetName, t.vcTargetText, i.iInterpretationID, i.vcType, "
                           "i.vcName, i.vcMarkScale, i.vcVisible, i.vcFunc, i.vcArgs, i.vcText "
                           "from targets t left join interpretations i on i.iTargetID = t.iTargetID "
                           "order by t.iTargetID, i.iInterpretationID"));
    int lastTarget = -1;
    while (rows.next()) {
        const int key = rows.value(0).toInt();
        if (key != lastTarget) {
            course.targets.append({rows.value(1).toString(), rows.value(2).toString(), {}});
            lastTarget = key;
        }
        if (rows.value(3).isNull())
            continue;
        course.targets.last().items.append({rows.value(4).toString().trimmed(), rows.value(5).toString(),
                                            rows.value(6).toString(), rows.value(7).toString(),
                                            rows.value(8).toString(), rows.value(9).toString(),
                                            rows.value(10).toString()});
    }
}

}
