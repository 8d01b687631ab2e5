/*
 * Keeps named answer sets as plain rows that share a set name, so a set exists only while it has
 * rows. Loading and saving both go through storedName, which finds the spelling in the table
 * regardless of letter case; the SQL then compares with that exact spelling.
 */
#include "core/reuse/answersetstore.h"

#include "core/store/sql.h"

#include <algorithm>

QStringList AnswerSetStore::names()
{
    QStringList out;
    // One row per answer means a name repeats in the table, hence the distinct.
    QSqlQuery q = Sql::run(m_db, QStringLiteral("select distinct vcSetName from answersets"));
    while (q.next())
        out << q.value(0).toString();
    std::sort(out.begin(), out.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QList<AnswerSet> AnswerSetStore::all()
{
    QList<AnswerSet> out;
    for (const QString &name : names())
        out << load(name);
    return out;
}

QString AnswerSetStore::storedName(const QString &name)
{
    // Cyrillic letter case is compared in C++, not by the engine.
    for (const QString &stored : names()) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return QString();
}

AnswerSet AnswerSetStore::load(const QString &name)
{
    AnswerSet set;
    set.name = storedName(name);
    if (set.name.isEmpty())
        return set;
    // The left join keeps answers that have no scale; an inner join would drop them from the set.
    QSqlQuery q = Sql::run(m_db,
                           QStringLiteral("select a.vcID, a.vcMale, a.vcFemale, a.vcIfChecked, a.vcGoto, s.vcScaleName "
                                          "from answersets a left join scales s on s.iScaleID = a.iScaleID "
                                          "where a.vcSetName = :1 order by a.iOrder, a.iAnswerSetID"),
                           Sql::args(set.name));
    while (q.next())
        set.answers << FragmentAnswer{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return set;
}

void AnswerSetStore::save(const AnswerSet &set)
{
    // The old rows are deleted under their stored spelling, while the new ones take the spelling
    // of the given set: saving "ABC" over "abc" leaves only "ABC".
    const QString old = storedName(set.name);
    if (!old.isEmpty())
        Sql::exec(m_db, QStringLiteral("delete from answersets where vcSetName = :1"), Sql::args(old));
    int position = 1;
    for (const FragmentAnswer &answer : set.answers) {
        // An empty scale name is stored as NULL without a query. When several scales share the
        // name, the one with the lowest key is taken.
        const QVariant scale =
            answer.scale.isEmpty()
                ? QVariant()
                : Sql::scalar(m_db, QStringLiteral("select iScaleID from scales where vcScaleName = :1 order by iScaleID"),
                              Sql::args(answer.scale));
        Sql::exec(m_db,
                  QStringLiteral("insert into answersets (vcSetName, iOrder, vcID, vcMale, vcFemale, vcIfChecked, "
                                 "vcGoto, iScaleID) values (:1, :2, :3, :4, :5, :6, :7, :8)"),
                  Sql::args(set.name, position++, answer.code, answer.male, answer.female, answer.calculation,
                            answer.gotoCode, scale));
    }
}
