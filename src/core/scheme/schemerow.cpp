#include "core/scheme/schemerow.h"

#include "core/platform/textrules.h"
#include "core/scheme/schemenodedata.h"
#include "core/store/sql.h"

SchemeRow SchemeRow::fromQuery(int kind, const QSqlQuery &q)
{
    using Sql::integer;
    using Sql::text;
    SchemeRow row;
    row.kind = kind;
    switch (kind) {
    case SchemeNodeData::Motivation:
        row.key = integer(q, "iMotivationID");
        row.caption = text(q, "vcMotivationText");
        row.chartText = row.caption + TextRules::Crlf + text(q, "vcMotivationName");
        row.chartWidth = 100;
        break;
    case SchemeNodeData::Target:
        row.key = integer(q, "iTargetID");
        row.parentKey = integer(q, "iMotivationID");
        row.caption = text(q, "vcTargetText");
        row.chartText = row.caption + TextRules::Crlf + text(q, "vcTargetName");
        break;
    case SchemeNodeData::Group:
        row.key = integer(q, "iGroupID");
        row.parentKey = integer(q, "iTargetID");
        row.caption = groupCaption(text(q, "vcGroupText"), text(q, "vcGroupCaption"));
        row.chartText = text(q, "vcGroupCaption") + TextRules::Crlf + text(q, "vcGroupText");
        break;
    case SchemeNodeData::Question:
        row.key = integer(q, "iQuestionID");
        row.parentKey = integer(q, "iGroupID");
        row.caption = questionCaption(text(q, "vcQuestionMale"), text(q, "vcQuestionFemale"));
        row.order = integer(q, "iOrder");
        break;
    }
    return row;
}

QString SchemeRow::groupCaption(const QString &title, const QString &code)
{
    return title.isEmpty() ? code : title;
}

QString SchemeRow::questionCaption(const QString &male, const QString &female)
{
    if (!male.trimmed().isEmpty())
        return male;
    if (!female.trimmed().isEmpty())
        return female;
    return QStringLiteral("[без названия]");
}
