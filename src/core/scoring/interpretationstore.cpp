#include "core/scoring/interpretationstore.h"

#include "core/store/sql.h"

#include <QSqlRecord>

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

void InterpretationStore::UpdateInterpretation(const RInterpretationData &item)
{
    Sql::exec(m_db,
              QStringLiteral("update interpretations set vcName = :name, vcType = :type, vcMarkScale = :markscale, "
                             "vcVisible = :visible, vcFunc = :func, vcArgs = :args, vcText = :text "
                             "where iInterpretationId = :1"),
              {{QStringLiteral(":name"), item.Name},
               {QStringLiteral(":type"), item.TypeText},
               {QStringLiteral(":markscale"), item.MarkScale},
               {QStringLiteral(":visible"), item.Visible},
               {QStringLiteral(":func"), item.Func},
               {QStringLiteral(":args"), item.Args},
               {QStringLiteral(":text"), item.Text},
               {QStringLiteral(":1"), item.InterpretationID}});
}

void InterpretationStore::DeleteInterpretation(int key)
{
    Sql::exec(m_db, QStringLiteral("delete from interpretations where iInterpretationID = :1"), Sql::args(key));
    if (m_loadedTarget != -1)
        LoadInterpretations(m_loadedTarget);
}

RInterpretationData InterpretationStore::interpretationAt(int row) const
{
    RInterpretationData item;
    if (row < 0 || row >= m_interpretations.rowCount())
        return item;
    const QSqlRecord fields = m_interpretations.record(row);
    item.InterpretationID = fields.value(QStringLiteral("iInterpretationID")).toInt();
    item.TypeText = fields.value(QStringLiteral("vcType")).toString();
    item.Name = fields.value(QStringLiteral("vcName")).toString();
    item.MarkScale = fields.value(QStringLiteral("vcMarkScale")).toString();
    item.Visible = fields.value(QStringLiteral("vcVisible")).toString();
    item.Func = fields.value(QStringLiteral("vcFunc")).toString();
    item.Args = fields.value(QStringLiteral("vcArgs")).toString();
    item.Text = fields.value(QStringLiteral("vcText")).toString();
    return item;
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

int InterpretationStore::rowOfKey(int key) const
{
    const int rows = m_interpretations.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (interpretationAt(row).InterpretationID == key)
            return row;
    }
    return -1;
}
