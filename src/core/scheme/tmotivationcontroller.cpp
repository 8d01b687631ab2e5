#include "tmotivationcontroller.h"

#include "prompts/prompts.h"
#include "store/databaseerror.h"
#include "store/sql.h"

#include <QSqlError>

namespace {

QString levelStatement(int level)
{
    switch (level) {
    case 1: return QStringLiteral("select * from motivations");
    case 2: return QStringLiteral("select * from targets");
    case 3: return QStringLiteral("select * from groups");
    case 4: return QStringLiteral("select * from questions order by iOrder");
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

QString childrenStatement(int level)
{
    switch (level) {
    case 1: return QStringLiteral("select * from motivations");
    case 2: return QStringLiteral("select * from targets where iMotivationID=:1");
    case 3: return QStringLiteral("select * from groups where iTargetID=:1");
    case 4: return QStringLiteral("select * from questions where iGroupID=:1 order by iOrder");
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

}

TMotivationController::TMotivationController(const QSqlDatabase &database, Prompts &prompts)
    : m_prompts(prompts)
{
    if (!database.isValid()) {
        m_prompts.warning(QStringLiteral("Внимание"),
                          QStringLiteral("Попытка создания контроллера мотивации с пустой базой данных!"));
        return;
    }
    Database = database;
    qMotivations = QSqlQuery(Database);
    qTargets = QSqlQuery(Database);
    qGroups = QSqlQuery(Database);
    qQuestions = QSqlQuery(Database);
    openQuery(qMotivations, levelStatement(1), false, 0);
    qMotivations.first();
}

QSqlQuery &TMotivationController::levelQuery(int level)
{
    switch (level) {
    case 1: return qMotivations;
    case 2: return qTargets;
    case 3: return qGroups;
    case 4: return qQuestions;
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

void TMotivationController::OpenLevel(int level)
{
    openQuery(levelQuery(level), levelStatement(level), false, 0);
}

void TMotivationController::OpenChildren(int level, int parentKey)
{
    QSqlQuery &query = levelQuery(level);
    openQuery(query, childrenStatement(level), level > 1, parentKey);
    query.first();
}

void TMotivationController::openQuery(QSqlQuery &query, const QString &statement, bool withParent, int parentKey)
{
    query.finish();
    if (!query.prepare(statement))
        throw DatabaseError(Sql::errorText(query.lastError()));
    if (withParent)
        query.bindValue(QStringLiteral(":1"), parentKey);
    if (!query.exec())
        throw DatabaseError(Sql::errorText(query.lastError()));
}
