/*
 * Converts between a motivation's index and the number of its goal choice group, and supplies the
 * fixed texts used around them.
 */
#include "core/flow/flownumbering.h"

namespace FlowNumbering {

QString motivationChoiceId()
{
    return QStringLiteral("1");
}

QString motivationChoiceQuestion()
{
    return QStringLiteral("Выберите, пожалуйста, интересующую Вас сферу:");
}

QString goalChoiceId(int motivationIndex)
{
    return QString::number(FirstGoalChoiceCode + motivationIndex);
}

int goalChoiceIndex(const QString &id, int motivationCount)
{
    bool ok = false;
    const int code = id.trimmed().toInt(&ok);
    // Only the plain spelling passes: "01101" parses to 1101 but differs from it as text, so it
    // gives -1.
    if (!ok || id.trimmed() != QString::number(code))
        return -1;
    const int index = code - FirstGoalChoiceCode;
    return index >= 0 && index < motivationCount ? index : -1;
}

QString currentGoalCondition(const QString &name)
{
    return QStringLiteral("current_goal:") + name;
}

}
