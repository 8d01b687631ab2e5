#include "fixturegenerator.h"

#include "store/databaseerror.h"
#include "store/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace FixtureGenerator {

namespace {

QSqlQuery prepare(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.prepare(statement))
        throw DatabaseError(Sql::errorText(q.lastError()));
    return q;
}

void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw DatabaseError(Sql::errorText(q.lastError()));
}

}

void fill(const QSqlDatabase &db, const FixtureSize &size)
{
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery motivation = prepare(db, QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (:id, :text, :name)"));
    QSqlQuery target = prepare(db, QStringLiteral(
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (:id, :parent, :text, :name)"));
    QSqlQuery group = prepare(db, QStringLiteral(
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName, vcGroupCaption, iCanExitFlag) "
        "values (:id, :parent, :text, :name, :code, 0)"));
    QSqlQuery question = prepare(db, QStringLiteral(
        "insert into questions (iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionType, vcQuestionMale, "
        "vcQuestionFemale) values (:id, :parent, -1, 0, :order, 'single', :male, :female)"));
    QSqlQuery answer = prepare(db, QStringLiteral(
        "insert into answers (iAnswerID, iQuestionID, iScaleID, vcID, vcMale, vcFemale, vcGoto, iOrder) "
        "values (:id, :parent, 0, :code, :male, :female, '', :order)"));

    int targetId = 0, groupId = 0, questionId = 0, answerId = 0;
    try {
        for (int m = 1; m <= size.motivations; ++m) {
            motivation.bindValue(QStringLiteral(":id"), m);
            motivation.bindValue(QStringLiteral(":text"), QStringLiteral("Мотивация %1").arg(m));
            motivation.bindValue(QStringLiteral(":name"), QStringLiteral("motivation%1").arg(m));
            exec(motivation);
            for (int t = 1; t <= size.targets; ++t) {
                target.bindValue(QStringLiteral(":id"), ++targetId);
                target.bindValue(QStringLiteral(":parent"), m);
                target.bindValue(QStringLiteral(":text"), QStringLiteral("Цель %1.%2").arg(m).arg(t));
                target.bindValue(QStringLiteral(":name"), QStringLiteral("goal%1").arg(targetId));
                exec(target);
                for (int g = 1; g <= size.groups; ++g) {
                    group.bindValue(QStringLiteral(":id"), ++groupId);
                    group.bindValue(QStringLiteral(":parent"), targetId);
                    group.bindValue(QStringLiteral(":text"), QStringLiteral("Группа %1 о работе и отдыхе").arg(groupId));
                    group.bindValue(QStringLiteral(":name"), QStringLiteral("Ответьте на вопросы группы %1").arg(groupId));
                    group.bindValue(QStringLiteral(":code"), QString::number(1999 + groupId));
                    exec(group);
                    for (int q = 1; q <= size.questions; ++q) {
                        question.bindValue(QStringLiteral(":id"), ++questionId);
                        question.bindValue(QStringLiteral(":parent"), groupId);
                        question.bindValue(QStringLiteral(":order"), q);
                        question.bindValue(QStringLiteral(":male"), QStringLiteral("Как часто вы делаете %1?").arg(questionId));
                        question.bindValue(QStringLiteral(":female"), QStringLiteral("Как часто вы делаете %1 (ж)?").arg(questionId));
                        exec(question);
                        for (int a = 1; a <= size.answers; ++a) {
                            answer.bindValue(QStringLiteral(":id"), ++answerId);
                            answer.bindValue(QStringLiteral(":parent"), questionId);
                            answer.bindValue(QStringLiteral(":code"), QStringLiteral("a%1").arg(a));
                            answer.bindValue(QStringLiteral(":male"), QStringLiteral("Вариант %1").arg(a));
                            answer.bindValue(QStringLiteral(":female"), QStringLiteral("Вариант %1 (ж)").arg(a));
                            answer.bindValue(QStringLiteral(":order"), a);
                            exec(answer);
                        }
                    }
                }
            }
        }
    } catch (...) {
        conn.rollback();
        throw;
    }
    conn.commit();
}

}
