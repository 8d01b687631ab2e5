/*
 * Finds a row's holder by looking up one query per table and running it with the row's key, then
 * puts the result into the change that is announced. Tables without a query are answered without
 * touching the database.
 */
#include "core/store/contentparents.h"

#include "core/store/sql.h"

#include <QHash>

namespace {

// The statement that reads a row's holder, by table; empty for a table without holders.
QString parentStatement(const QString &table)
{
    // A question whose iGroupID is null or not above 0 takes the else branch: its iQListID names
    // the list question, and that row's group is the holder.
    static const QHash<QString, QString> statements = {
        {QStringLiteral("targets"), QStringLiteral("select iMotivationID from targets where iTargetID = :1")},
        {QStringLiteral("groups"), QStringLiteral("select iTargetID from groups where iGroupID = :1")},
        {QStringLiteral("questions"),
         QStringLiteral("select case when q.iGroupID > 0 then q.iGroupID else "
                        "(select l.iGroupID from questions l where l.iQuestionID = q.iQListID) end "
                        "from questions q where q.iQuestionID = :1")},
        {QStringLiteral("answers"), QStringLiteral("select iQuestionID from answers where iAnswerID = :1")},
        {QStringLiteral("scales"), QStringLiteral("select iMotivationID from scales where iScaleID = :1")},
        {QStringLiteral("interpretations"),
         QStringLiteral("select iTargetID from interpretations where iInterpretationID = :1")},
        {QStringLiteral("comparsions"), QStringLiteral("select iTargetID from comparsions where iComparsionID = :1")},
    };
    // The lookup is case-sensitive; an unlisted spelling gives an empty statement and so holder 0.
    return statements.value(table);
}

}

int ContentParents::parentOf(const QSqlDatabase &db, const QString &table, int key)
{
    const QString statement = parentStatement(table);
    if (statement.isEmpty())
        return 0;
    QSqlQuery row = Sql::run(db, statement, Sql::args(key));
    if (!row.next())
        return -1;
    // A null holder reads as 0, while a missing row has already returned -1.
    return row.value(0).toInt();
}

ContentChange ContentParents::change(const QSqlDatabase &db, ContentChange::Kind kind, const QString &table, int key,
                                     int removedFrom)
{
    // A removed row can no longer be queried, so its holder must be read before the delete and
    // passed in.
    return {kind, table, key, kind == ContentChange::Removed ? removedFrom : parentOf(db, table, key)};
}
