/*
 * Picks unused group codes and finds or redirects the answers that jump to a code. rewriteJumps
 * takes its answers from jumpsTo, so a listing and a rewrite with the same code and group cover
 * the same rows.
 */
#include "core/scheme/groupcodes.h"

#include "core/store/sql.h"

namespace GroupCodes {

QString nextFree(const QSqlDatabase &db, const QSet<QString> &reserved)
{
    QVariant last = Sql::scalar(db, QStringLiteral("select vcGroupCaption from groups order by iGroupID desc limit 1"));
    bool ok = false;
    qint64 value = last.toString().trimmed().toLongLong(&ok);
    if (!ok)
        value = 2000;
    // Counting starts at the newest code itself: after "2005" the loop finds 2005 taken and
    // returns 2006 if that is free and not reserved. With no groups it starts at 2000.
    for (;; ++value) {
        const QString code = QString::number(value);
        if (!reserved.contains(code) && !isTaken(db, code))
            return code;
    }
}

bool isTaken(const QSqlDatabase &db, const QString &code)
{
    return !Sql::scalar(db, QStringLiteral("select iGroupID from groups where vcGroupCaption = :1"), Sql::args(code))
                .isNull();
}

QList<int> jumpsTo(const QSqlDatabase &db, const QString &code, int groupKey)
{
    // A list's members stand in no group of their own (iGroupID -1): their list's group is theirs.
    QSqlQuery q = Sql::run(db,
                           QStringLiteral("select a.iAnswerID from answers a "
                                          "join questions q on q.iQuestionID = a.iQuestionID "
                                          "left join questions l on l.iQuestionID = q.iQListID "
                                          "where trim(a.vcGoto) = :code "
                                          "and (:group <= 0 or q.iGroupID = :group or l.iGroupID = :group) "
                                          "order by a.iAnswerID"),
                           {{QStringLiteral(":code"), code.trimmed()}, {QStringLiteral(":group"), groupKey}});
    // A group of 0 or less switches the group filter off. The inner join on questions still
    // applies then, so an answer without a question row is left out either way.
    QList<int> keys;
    while (q.next())
        keys << q.value(0).toInt();
    return keys;
}

ContentChanges rewriteJumps(const QSqlDatabase &db, const QString &from, const QString &to, int groupKey)
{
    ContentChanges changes;
    if (from.trimmed() == to.trimmed())
        return changes;
    const QList<int> keys = jumpsTo(db, from, groupKey);
    // The keys were collected in full beforehand, so the updates cannot disturb the set being
    // walked. The new code is written as given, while only the comparison above trims it.
    for (const int key : keys) {
        Sql::exec(db, QStringLiteral("update answers set vcGoto = :1 where iAnswerID = :2"), Sql::args(to, key));
        const int question =
            Sql::scalar(db, QStringLiteral("select iQuestionID from answers where iAnswerID = :1"), Sql::args(key)).toInt();
        changes << ContentChange{ContentChange::Changed, QStringLiteral("answers"), key, question};
    }
    return changes;
}

}
