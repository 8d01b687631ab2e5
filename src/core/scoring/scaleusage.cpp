#include "core/scoring/scaleusage.h"

#include "core/store/sql.h"

#include <QSqlQuery>

namespace {

// Only Latin letters change case here: a condition is an expression over scale names, and the
// check has always left other letters as they were typed.
QString latinLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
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
    return text.mid(first, last - first);
}

}

bool ScaleUsage::conditionNames(const QString &condition, const QString &scaleName)
{
    const QString name = latinLower(trimmedText(scaleName));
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
    const auto add = [&result, &number, &query] {
        const QString target = Sql::text(query, "vcTargetText");
        result << QString::number(number) + QStringLiteral(". ") + Sql::text(query, "vcMotivationText")
                      + QLatin1Char(' ') + target + QLatin1Char(' ') + Sql::text(query, "vcGroupText")
                      + QLatin1Char(' ') + target + QLatin1Char(' ') + Sql::text(query, "vcQuestionMale")
               << QString();
        ++number;
    };
    while (query.next()) {
        if (conditionNames(Sql::text(query, "vcIfchecked"), scaleName))
            add();
        if (Sql::integer(query, "iScaleID") == scaleKey)
            add();
    }
    return result;
}
