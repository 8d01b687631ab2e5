/*
 * Collects, as numbered lines, the places that refer to a scale. Answers are checked both by key
 * and by the name in their condition; interpretations and comparison items are checked by name
 * alone. One result list and one running number pass through all three groups, so the numbering
 * continues from one to the next. The name test is shared by all of them and works on trimmed text
 * with Latin letters lowered.
 */
#include "core/scoring/scaleusage.h"

#include "core/store/sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Only Latin letters change case here: a condition is an expression over scale names, and the
// check has always left other letters as they were typed.
QString latinLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        // 'B' (66) becomes 'b' (98); a Cyrillic letter is outside the range and stays, so names in
        // Cyrillic must match in case.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

// Trims spaces and control characters from both ends.
QString trimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    // For " ab " first ends at 1 and last at 3, giving "ab". On blank text the two meet and the
    // result is empty.
    return text.mid(first, last - first);
}

}

bool ScaleUsage::conditionNames(const QString &condition, const QString &scaleName)
{
    const QString name = latinLower(trimmedText(scaleName));
    // An empty text is contained in every string, so a blank name has to be ruled out first. The
    // match is by containment: "Ab" is found in "ab > 5" and also in "cab > 5".
    return !name.isEmpty() && latinLower(trimmedText(condition)).contains(name);
}

QStringList ScaleUsage::lines(int scaleKey, const QString &scaleName) const
{
    // A list member has no group of its own (iGroupID -1): it stands under its list, which is a
    // row of a group, so its answers are reported with the captions of the list's group.
    QSqlQuery query = Sql::run(
        m_db,
        QStringLiteral(
            "select answers.iScaleID, answers.vcIfchecked, questions.vcQuestionMale, groups.vcGroupText, "
            "targets.vcTargetText, motivations.vcMotivationText from answers "
            "inner join questions on questions.iQuestionID = answers.iQuestionID "
            "left join questions lists on questions.iGroupID = -1 and lists.iQuestionID = questions.iQListID "
            "inner join groups on groups.iGroupID = "
            "(case when questions.iGroupID = -1 then lists.iGroupID else questions.iGroupID end) "
            "inner join targets on targets.iTargetID = groups.iTargetID "
            "inner join motivations on motivations.iMotivationID = targets.iMotivationID "
            "order by answers.iAnswerID"));
    QStringList result;
    int number = 1;
    // Reads the row the query stands on at the moment of the call, so it may only be used inside
    // the loop. The target's text is written twice, before the group and before the question.
    const auto add = [&result, &number, &query] {
        const QString target = Sql::text(query, "vcTargetText");
        result << QString::number(number) + QStringLiteral(". ") + Sql::text(query, "vcMotivationText")
                      + QLatin1Char(' ') + target + QLatin1Char(' ') + Sql::text(query, "vcGroupText")
                      + QLatin1Char(' ') + target + QLatin1Char(' ') + Sql::text(query, "vcQuestionMale")
               << QString();
        ++number;
    };
    while (query.next()) {
        // Two separate tests on purpose of the count: an answer that passes both takes two
        // numbers, say 3 and 4, with the same text.
        if (conditionNames(Sql::text(query, "vcIfchecked"), scaleName))
            add();
        if (Sql::integer(query, "iScaleID") == scaleKey)
            add();
    }
    // The number goes in by reference: after two answer lines the first interpretation gets 3, and
    // the comparison items carry on from there.
    addScoringItems(result, number, QStringLiteral("interpretations"), QStringLiteral("iInterpretationID"),
                    {QStringLiteral("vcMarkScale"), QStringLiteral("vcVisible")}, QStringLiteral("интерпретация"),
                    scaleName);
    addScoringItems(result, number, QStringLiteral("comparsions"), QStringLiteral("iComparsionID"),
                    {QStringLiteral("vcMarkScale"), QStringLiteral("vcVisible"), QStringLiteral("vcEvaluate")},
                    QStringLiteral("сравнение"), scaleName);
    return result;
}

void ScaleUsage::addScoringItems(QStringList &result, int &number, const QString &table, const QString &key,
                                 const QStringList &columns, const QString &what, const QString &scaleName) const
{
    // The table and column names are this program's own, never the person's text.
    QSqlQuery query = Sql::run(
        m_db, QStringLiteral("select x.vcName, x.vcText, x.%1, targets.vcTargetText, motivations.vcMotivationText "
                             "from %2 x inner join targets on targets.iTargetID = x.iTargetID "
                             "inner join motivations on motivations.iMotivationID = targets.iMotivationID "
                             "order by x.%3")
                  .arg(columns.join(QStringLiteral(", x.")), table, key));
    while (query.next()) {
        // One match is enough, so an item naming the scale in several columns still gets a single
        // line. The marked scale goes through the same containment test as the conditions.
        const bool names = std::any_of(columns.begin(), columns.end(), [&](const QString &column) {
            return conditionNames(Sql::text(query, column.toLatin1().constData()), scaleName);
        });
        if (!names)
            continue;
        // An item without a name is shown by the first 40 characters of its text, so that the line
        // still tells which one is meant.
        QString item = trimmedText(Sql::text(query, "vcName"));
        if (item.isEmpty())
            item = trimmedText(Sql::text(query, "vcText")).left(40);
        result << QString::number(number) + QStringLiteral(". ") + Sql::text(query, "vcMotivationText") + QLatin1Char(' ')
                      + Sql::text(query, "vcTargetText") + QLatin1Char(' ') + what + QStringLiteral(" «") + item
                      + QStringLiteral("»")
               << QString();
        ++number;
    }
}
