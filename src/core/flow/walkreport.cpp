/*
 * Turns the state of a walk into Russian text lines, through a const reference: one line for a
 * group, one for each logged assignment, and a block for each target result. The functions keep
 * nothing between calls, so the lines show the walk as it stands at that moment.
 */
#include "core/flow/walkreport.h"

#include "core/flow/walk.h"

namespace WalkReport {

// group must be a valid index, since at() accepts none outside the list; the -1 that
// WalkCourse::indexOf gives for an unknown id has to be caught before.
QString groupLine(const Walk &walk, int group)
{
    const WalkGroup &g = walk.course().groups.at(group);
    QString caption = g.title.trimmed();
    if (caption.isEmpty())
        caption = g.instruction.trimmed();
    if (caption.isEmpty() && !g.questions.isEmpty())
        caption = walk.text(g.questions.first().male, g.questions.first().female).trimmed();
    // Both places are filled by one arg() call, so a "%1" inside a title stays as written.
    return caption.isEmpty() ? QStringLiteral("группа %1").arg(g.id)
                             : QStringLiteral("группа %1: %2").arg(g.id, caption);
}

QStringList assignmentLines(const Walk &walk)
{
    QStringList lines;
    const WalkAssignments assignments = walk.assignments();
    for (const WalkAssignments::Assignment &a : assignments.log()) {
        QString line = QStringLiteral("присвоено: ") + WalkAssignments::line(a);
        if (a.replacedSome)
            line += QStringLiteral(" (вместо %1)").arg(a.replaced);
        lines << line;
    }
    return lines;
}

QStringList resultLines(const Walk &walk)
{
    const QList<Walk::TargetResult> results = walk.results();
    if (results.isEmpty())
        return {QStringLiteral("Ни одна цель не пройдена: показывать нечего.")};
    QStringList lines;
    for (const Walk::TargetResult &r : results) {
        lines << QStringLiteral("цель %1: %2").arg(r.name, r.caption);
        for (const Walk::ScaleValue &s : r.scales)
            lines << QStringLiteral("  шкала %1 (%2) = %3").arg(s.caption, s.name, QString::number(s.value));
        for (const WalkResults::Filed &f : r.outcome.shown)
            lines << QStringLiteral("  %1: %2").arg(f.caption, f.text);
        for (const WalkResults::Server &s : r.outcome.server)
            lines << QStringLiteral("  %1 (%2): %3").arg(serverMark(), s.type, s.text);
        // A target that has no items, or whose conditions all failed, still gets a line under its
        // heading.
        if (r.outcome.shown.isEmpty() && r.outcome.server.isEmpty())
            lines << QStringLiteral("  текстов интерпретации не показано");
    }
    return lines;
}

}
