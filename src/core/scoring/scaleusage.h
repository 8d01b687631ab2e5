#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where a scale is used, as the person is shown it before the scale is deleted: every answer
// that scores into the scale, and every answer whose condition names it.
class ScaleUsage
{
public:
    explicit ScaleUsage(const QSqlDatabase &db) : m_db(db) {}

    // The numbered lines, each followed by an empty line, in the order of the answers; an answer
    // that both names the scale and scores into it is listed twice. Empty when nothing uses it.
    // Answers of list members are found with the group, target and motivation of their list.
    QStringList lines(int scaleKey, const QString &scaleName) const;

    // Whether an answer's condition names the scale: the name, trimmed and with Latin letters
    // lower-cased, occurs in the condition treated the same way. A blank name names nothing.
    static bool conditionNames(const QString &condition, const QString &scaleName);

private:
    QSqlDatabase m_db;
};
