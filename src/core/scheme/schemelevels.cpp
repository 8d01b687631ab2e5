/*
 * Opens the scheme's tables level by level, each level with a query of its own. The public methods
 * check the level and choose a statement, and open runs it and leaves the query on its first row.
 * The returned reference is to the object's own query: it lives as long as the object, and
 * reopening the same level moves it.
 */
#include "core/scheme/schemelevels.h"

#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>

namespace {

void checkLevel(int level)
{
    // Guards the arrays indexed with level - 1; open does no check itself, so its callers must
    // come through here first.
    if (level < 1 || level > 4)
        throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

QString levelStatement(int level)
{
    static const QString statements[] = {
        QStringLiteral("select * from motivations"),
        QStringLiteral("select * from targets"),
        QStringLiteral("select * from groups"),
        QStringLiteral("select * from questions order by iOrder"),
    };
    return statements[level - 1];
}

QString childrenStatement(int level)
{
    static const QString statements[] = {
        QStringLiteral("select * from motivations"),
        QStringLiteral("select * from targets where iMotivationID=:1"),
        QStringLiteral("select * from groups where iTargetID=:1"),
        QStringLiteral("select * from questions where iGroupID=:1 order by iOrder"),
    };
    return statements[level - 1];
}

}

SchemeLevels::SchemeLevels(const QSqlDatabase &db)
    : m_levels{QSqlQuery(db), QSqlQuery(db), QSqlQuery(db), QSqlQuery(db)}
{
}

QSqlQuery &SchemeLevels::query(int level)
{
    checkLevel(level);
    return m_levels[level - 1];
}

QSqlQuery &SchemeLevels::OpenLevel(int level)
{
    checkLevel(level);
    return open(level, levelStatement(level), false, 0);
}

QSqlQuery &SchemeLevels::OpenChildren(int level, int parentKey)
{
    checkLevel(level);
    // The statement for level 1 has no :1, so a parent is bound only from level 2 on.
    return open(level, childrenStatement(level), level > 1, parentKey);
}

QSqlQuery &SchemeLevels::open(int level, const QString &statement, bool withParent, int parentKey)
{
    QSqlQuery &query = m_levels[level - 1];
    // Releases the previous result but keeps the statement prepared, which the comparison below
    // relies on.
    query.finish();
    // A walk reopens the same statement once per parent: keep it prepared.
    if (query.lastQuery() != statement && !query.prepare(statement))
        throw DatabaseError(Sql::errorText(query.lastError()));
    if (withParent)
        query.bindValue(QStringLiteral(":1"), parentKey);
    if (!query.exec())
        throw DatabaseError(Sql::errorText(query.lastError()));
    // Callers test isValid() for an empty level and then loop with do and while (next()), as the
    // first row is already current.
    query.first();
    return query;
}

void SchemeLevels::close()
{
    for (QSqlQuery &query : m_levels)
        query.finish();
}
