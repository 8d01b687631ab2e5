/*
 * Turns a database record into the row that the scheme tree and the chart draw. The shorter
 * overload looks up the parent key by kind and hands over to the other, which fills in the rest.
 * The query must stand on a record that has the columns of that kind.
 */
#include "core/scheme/schemerow.h"

#include "core/platform/textrules.h"
#include "core/scheme/schemenodedata.h"
#include "core/store/sql.h"

SchemeRow SchemeRow::fromQuery(int kind, const QSqlQuery &q)
{
    // Indexed with kind - 1. The null entry for motivations is never read, since the condition
    // below lets through only kinds 2 to 4; other kinds get parent 0.
    static const char *const parentColumns[] = {nullptr, "iMotivationID", "iTargetID", "iGroupID"};
    const int parentKey = kind > SchemeNodeData::Motivation && kind <= SchemeNodeData::Question
                              ? Sql::integer(q, parentColumns[kind - 1])
                              : 0;
    return fromQuery(kind, q, parentKey);
}

SchemeRow SchemeRow::fromQuery(int kind, const QSqlQuery &q, int parentKey)
{
    using Sql::integer;
    using Sql::text;
    SchemeRow row;
    row.kind = kind;
    row.parentKey = parentKey;
    switch (kind) {
    case SchemeNodeData::Motivation:
        row.key = integer(q, "iMotivationID");
        row.caption = text(q, "vcMotivationText");
        row.chartText = row.caption + TextRules::Crlf + text(q, "vcMotivationName");
        // Only motivations set a width here; the other kinds keep the row's default.
        row.chartWidth = 100;
        break;
    case SchemeNodeData::Target:
        row.key = integer(q, "iTargetID");
        row.caption = text(q, "vcTargetText");
        row.chartText = row.caption + TextRules::Crlf + text(q, "vcTargetName");
        break;
    case SchemeNodeData::Group: {
        row.key = integer(q, "iGroupID");
        const QString title = text(q, "vcGroupText");
        const QString code = text(q, "vcGroupCaption");
        row.caption = groupCaption(title, code);
        // The chart puts the code first: title "Intro" with code "2005" is captioned "Intro" in
        // the tree and drawn as "2005" above "Intro".
        row.chartText = code + TextRules::Crlf + title;
        break;
    }
    // Questions get no chart text, as the chart takes no nodes below groups.
    case SchemeNodeData::Question:
        row.key = integer(q, "iQuestionID");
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
    // Trimming serves the test alone: the text is returned with its spaces, and one of spaces only
    // counts as empty.
    if (!male.trimmed().isEmpty())
        return male;
    if (!female.trimmed().isEmpty())
        return female;
    return QStringLiteral("[без названия]");
}
