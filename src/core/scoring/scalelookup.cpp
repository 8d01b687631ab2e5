/*
 * Translates between a scale's key, name and caption with one single-value query per call, where a
 * missing value turns into an empty text or 0 through the QVariant conversion.
 */
#include "core/scoring/scalelookup.h"

#include "core/store/sql.h"

namespace ScaleLookup {

QString ScaleNameByKey(const QSqlDatabase &db, int key)
{
    return Sql::scalar(db, QStringLiteral("select vcScaleName from scales where iScaleID = :1"), Sql::args(key))
        .toString();
}

int ScaleKeyByName(const QSqlDatabase &db, const QString &name)
{
    return Sql::scalar(db, QStringLiteral("select iScaleID from scales where vcScaleName = :1"), Sql::args(name))
        .toInt();
}

QString ScaleCaptionByName(const QSqlDatabase &db, const QString &name)
{
    // Without an "order by", the database decides which of several scales sharing a name comes
    // first.
    return Sql::scalar(db, QStringLiteral("select vcScaleCaption from scales where vcScaleName = :1"), Sql::args(name))
        .toString();
}

}
