/*
 * Finds and rewrites the conditions that choose a motivation or target by name. Both the listing
 * and the rewriting build the condition with choiceOf and compare it with the trimmed column, so
 * they agree on what counts as a choice.
 */
#include "core/scheme/goalnames.h"

#include "core/store/sql.h"

namespace GoalNames {

QString choiceOf(const QString &name)
{
    return QStringLiteral("current_goal:") + name;
}

QStringList choicesOf(const QSqlDatabase &db, const QString &name)
{
    QStringList lines;
    const SqlParams choice{{QStringLiteral(":choice"), choiceOf(name)}};
    QSqlQuery m = Sql::run(db, QStringLiteral("select vcMotivationText from motivations where trim(vcIfChecked) = :choice "
                                              "order by iMotivationID"),
                           choice);
    while (m.next())
        lines << QStringLiteral("мотивация «%1»").arg(m.value(0).toString());
    // The left join keeps an answer whose question row is missing; its question text is then
    // empty.
    QSqlQuery a = Sql::run(db, QStringLiteral("select a.vcMale, q.vcQuestionMale from answers a "
                                              "left join questions q on q.iQuestionID = a.iQuestionID "
                                              "where trim(a.vcIfChecked) = :choice order by a.iAnswerID"),
                           choice);
    while (a.next())
        lines << QStringLiteral("ответ «%1» вопроса «%2»").arg(a.value(0).toString(), a.value(1).toString());
    return lines;
}

ContentChanges rewriteChoices(const QSqlDatabase &db, const QString &from, const QString &to)
{
    ContentChanges changes;
    if (from == to)
        return changes;
    const SqlParams params{{QStringLiteral(":from"), choiceOf(from)}, {QStringLiteral(":to"), choiceOf(to)}};
    // The answers are read before the updates, because afterwards they no longer match :from. This
    // statement has no :to, so it gets the first parameter alone, and :from must stay first in the
    // list.
    QSqlQuery a = Sql::run(db, QStringLiteral("select iAnswerID, iQuestionID from answers where trim(vcIfChecked) = :from"),
                           {params.first()});
    while (a.next())
        changes << ContentChange{ContentChange::Changed, QStringLiteral("answers"), a.value(0).toInt(), a.value(1).toInt()};
    Sql::exec(db, QStringLiteral("update motivations set vcIfChecked = :to where trim(vcIfChecked) = :from"), params);
    Sql::exec(db, QStringLiteral("update answers set vcIfChecked = :to where trim(vcIfChecked) = :from"), params);
    return changes;
}

}
