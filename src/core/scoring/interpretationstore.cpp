#include "core/scoring/interpretationstore.h"

#include "core/store/sql.h"

void InterpretationStore::InsertInterpretation(const RInterpretationData &item, int targetKey)
{
    Sql::exec(m_db,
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
    if (m_loadedTarget != -1)
        LoadInterpretations(m_loadedTarget);
}

void InterpretationStore::LoadInterpretations(int targetKey)
{
    Sql::fill(m_interpretations, m_db, QStringLiteral("select * from interpretations where iTargetID = :1"),
              Sql::args(targetKey));
    m_loadedTarget = targetKey;
}

void InterpretationStore::release()
{
    m_interpretations.clear();
    m_loadedTarget = -1;
}
