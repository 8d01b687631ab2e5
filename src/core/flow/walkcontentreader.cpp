/*
 * Loads a whole test from the database into a WalkCourse, the plain data a Walk runs on. Groups
 * come through FlowModel, while scales and targets are queried directly. The three passes fill
 * separate lists of the course and do not depend on one another. Groups point at their target by
 * name, but at the next group by index.
 */
#include "core/flow/walkcontentreader.h"

#include "core/flow/flowmodel.h"
#include "core/flow/walkcourse.h"
#include "core/store/sql.h"

namespace WalkContentReader {

namespace {

WalkQuestion question(const FlowQuestion &q, const QString &listMale)
{
    WalkQuestion walked{q.male, q.female, q.type, listMale, {}};
    for (const FlowOption &o : q.options)
        walked.options.append({o.id, o.male, o.female, o.gotoId, o.ifChecked, o.scale});
    return walked;
}

void readGroups(const QSqlDatabase &db, WalkCourse &course)
{
    const FlowModel flow = FlowModel::read(db);
    // Each group is appended, without skipping, in the flow's order. The index from nextInTarget
    // is stored as it is, so leaving out or reordering groups here would make it point at the
    // wrong one.
    for (size_t i = 0; i < flow.groups().size(); ++i) {
        const FlowGroup &g = flow.groups().at(i);
        WalkGroup walked;
        walked.id = g.id;
        walked.title = g.caption;
        walked.instruction = g.instruction;
        walked.testend = g.testEnd;
        // A group outside any target keeps an empty name, which Walk::results passes over.
        if (g.target >= 0)
            walked.target = flow.targets().at(size_t(g.target)).name;
        walked.next = flow.nextInTarget(int(i));
        for (const FlowQuestion &q : g.questions) {
            if (!q.isList) {
                walked.questions.append(question(q, QString()));
                continue;
            }
            // A list is flattened: each member becomes a question of its own and carries the
            // list's text along. A list of 3 members adds 3 questions, and their options are
            // numbered on from one to the next.
            for (const FlowQuestion &member : q.members)
                walked.questions.append(question(member, q.male));
        }
        course.groups.append(walked);
    }
}

void readScales(const QSqlDatabase &db, WalkCourse &course)
{
    // This order is also the order in which results list the scales.
    QSqlQuery scales = Sql::run(db, QStringLiteral("select vcScaleName, vcScaleCaption from scales order by iScaleID"));
    while (scales.next())
        course.scales.append({scales.value(0).toString(), scales.value(1).toString()});
}

void readTargets(const QSqlDatabase &db, WalkCourse &course)
{
    // The left join keeps a target that has no interpretations, as one row with nulls in the
    // columns of i. Sorting by target first keeps its rows together, which the loop below depends
    // on.
    QSqlQuery rows = Sql::run(
        db, QStringLiteral("select t.iTargetID, t.vcTargetName, t.vcTargetText, i.iInterpretationID, i.vcType, "
                           "i.vcName, i.vcMarkScale, i.vcVisible, i.vcFunc, i.vcArgs, i.vcText "
                           "from targets t left join interpretations i on i.iTargetID = t.iTargetID "
                           "order by t.iTargetID, i.iInterpretationID"));
    int lastTarget = -1;
    while (rows.next()) {
        const int key = rows.value(0).toInt();
        // A changed id opens a new target: rows with ids 1, 1, 2 give two targets, the first with
        // two items.
        if (key != lastTarget) {
            course.targets.append({rows.value(1).toString(), rows.value(2).toString(), {}});
            lastTarget = key;
        }
        // The null marks a target without interpretations; it has been added above and keeps an
        // empty item list.
        if (rows.value(3).isNull())
            continue;
        course.targets.last().items.append({rows.value(4).toString().trimmed(), rows.value(5).toString(),
                                            rows.value(6).toString(), rows.value(7).toString(),
                                            rows.value(8).toString(), rows.value(9).toString(),
                                            rows.value(10).toString()});
    }
}

}

WalkCourse read(const QSqlDatabase &db)
{
    WalkCourse course;
    readGroups(db, course);
    readScales(db, course);
    readTargets(db, course);
    return course;
}

}
