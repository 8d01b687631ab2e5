#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where a scale is used, as the person is shown it before the scale is deleted: every answer
// that scores into the scale, every answer whose condition names it, and every interpretation
// and comparison item that marks it or whose condition names it (those find their scale by
// name, so they would be left pointing at nothing).
class ScaleUsage
{
public:
    explicit ScaleUsage(const QSqlDatabase &db) : m_db(db) {}

    // The numbered lines, each followed by an empty line: the answers in their order (one that
    // both names the scale and scores into it is listed twice), then the interpretations and the
    // comparison items of each target, once each. Empty when nothing uses it. Answers of list
    // members are found with the group, target and motivation of their list.
    QStringList lines(int scaleKey, const QString &scaleName) const;

    // Whether an answer's condition names the scale: the name, trimmed and with Latin letters
    // lower-cased, occurs in the condition treated the same way. A blank name names nothing.
    static bool conditionNames(const QString &condition, const QString &scaleName);

private:
    // Interpretations or comparison items naming the scale in any of the columns.
    void addScoringItems(QStringList &result, int &number, const QString &table, const QString &key,
                         const QStringList &columns, const QString &what, const QString &scaleName) const;

    QSqlDatabase m_db;
};
