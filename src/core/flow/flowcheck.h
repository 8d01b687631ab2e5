#pragma once

#include "core/check/checkitem.h"
#include "core/flow/flowreach.h"

#include <QList>
#include <QSqlDatabase>

#include <vector>

class FlowModel;

// The problems of the respondent's way through the test, found in one pass over its flow:
// groups no way reaches, sets of groups with no way out, jumps into another target, and groups
// whose every option comes back to them. Each names its group and takes the author there.
class FlowCheck
{
public:
    explicit FlowCheck(const FlowModel &model);

    // Rule after rule, each rule's items in the order of the groups.
    QList<CheckItem> run() const;

    // Every problem of the test in the database: the test's own rules, then the flow's. What
    // the editor's "Проверка" and the command line's check run. Throws DatabaseError.
    static QList<CheckItem> runAll(const QSqlDatabase &db);

private:
    void unreachable(QList<CheckItem> &items) const;
    void noWayOut(QList<CheckItem> &items) const;
    void jumpToOtherTarget(QList<CheckItem> &items) const;
    void jumpsOnlyToItself(QList<CheckItem> &items) const;

    bool isSelfLoop(int group) const;
    template <typename Inside>
    std::vector<std::vector<int>> closedLoops(Inside &&inside) const;
    CheckItem groupItem(CheckItem::Level level, int group, const QString &message) const;
    QString name(int group) const;

    const FlowModel &m_model;
    FlowReach m_reach;
};
