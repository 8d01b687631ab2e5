/*
 * Plays a test as a stack of steps, one per group entered, each with its own choices and values.
 * next pushes the group that nextMove picks and back pops the last step. Assignments, scale values
 * and results are not stored but worked out from the whole stack on each call, so going back needs
 * no undoing. Options travel as flat numbers within a group, and position turns such a number into
 * a question and an option.
 */
#include "core/flow/walk.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString CurrentGoal = QStringLiteral("current_goal");

// Subtracts the option count of each question passed: with questions of 3 and 2 options, option 4
// leaves 4 - 3 = 1 and gives {1, 1}. A number past the last option gives {-1, -1}. A negative
// number is not caught here, so callers must rule it out first.
QPair<int, int> position(const WalkGroup &group, int option)
{
    for (int q = 0; q < group.questions.size(); ++q) {
        const qsizetype count = group.questions.at(q).options.size();
        if (option < count)
            return {q, option};
        option -= int(count);
    }
    return {-1, -1};
}

}

Walk::Walk(const WalkCourse &course)
    : m_course(course)
{
    // Without a group "1" the walk begins at the first group; without groups it has no step and
    // started() stays false.
    int start = m_course.indexOf(QStringLiteral("1"));
    if (start < 0 && !m_course.groups.isEmpty())
        start = 0;
    if (start >= 0)
        enter(start);
}

Walk::Kind Walk::kind(const QString &type)
{
    const QString code = type.trimmed().toLower();
    if (code == QLatin1String("multiple"))
        return Kind::Multiple;
    if (code == QLatin1String("value"))
        return Kind::Value;
    // Matched by prefix because the type may carry its range, as in "value-bar[1..10]".
    if (code.startsWith(QLatin1String("value-bar")) || code == QLatin1String("click-range"))
        return Kind::ValueBar;
    if (code == QLatin1String("enum"))
        return Kind::List;
    if (code == QLatin1String("enum-multiple"))
        return Kind::ListMultiple;
    // A blank or unknown code is treated as a one-choice question.
    return Kind::Single;
}

QPair<int, int> Walk::barRange(const QString &type)
{
    // Ends may be negative and may stand in either order: "value-bar[10..-5]" gives {-5, 10}.
    static const QRegularExpression range(QStringLiteral("\\[\\s*(-?\\d+)\\s*\\.\\.\\s*(-?\\d+)\\s*\\]"));
    const QRegularExpressionMatch m = range.match(type);
    if (!m.hasMatch())
        return {1, 10};
    const int low = m.captured(1).toInt();
    const int high = m.captured(2).toInt();
    return low <= high ? QPair<int, int>{low, high} : QPair<int, int>{high, low};
}

QString Walk::gendered(const QString &male, const QString &female, Gender gender)
{
    const QString &wanted = gender == Gender::Female ? female : male;
    const QString &other = gender == Gender::Female ? male : female;
    return wanted.trimmed().isEmpty() ? other : wanted;
}

void Walk::enter(int group)
{
    Step step;
    step.group = group;
    m_steps.append(step);
    // Sizes the flags to the group's option count. The loops over step.chosen rely on this size to
    // produce only valid option numbers.
    m_steps.last().chosen.fill(false, optionCountIn(m_steps.last()));
}

const WalkGroup &Walk::currentGroup() const
{
    // Static, because a reference to it is returned and must outlive the call.
    static const WalkGroup none;
    return started() ? m_course.groups.at(current()) : none;
}

int Walk::optionCountIn(const Step &step) const
{
    int count = 0;
    for (const WalkQuestion &q : m_course.groups.at(step.group).questions)
        count += int(q.options.size());
    return count;
}

int Walk::optionCount() const
{
    return started() ? optionCountIn(m_steps.last()) : 0;
}

QPair<int, int> Walk::optionAt(int option) const
{
    return started() && option >= 0 ? position(currentGroup(), option) : QPair<int, int>{-1, -1};
}

int Walk::optionOf(int question, int option) const
{
    const WalkGroup &group = currentGroup();
    if (question < 0 || question >= group.questions.size() || option < 0
        || option >= group.questions.at(question).options.size())
        return -1;
    // The reverse of position: with 3 options in question 0, option 1 of question 1 becomes 3 + 1
    // = 4.
    int flat = option;
    for (int q = 0; q < question; ++q)
        flat += int(group.questions.at(q).options.size());
    return flat;
}

const WalkOption &Walk::optionIn(const Step &step, int option) const
{
    // The option is not checked here; it must be a valid number in the step's own group, which may
    // not be the current one.
    const WalkGroup &group = m_course.groups.at(step.group);
    const auto [q, o] = position(group, option);
    return group.questions.at(q).options.at(o);
}

Walk::Kind Walk::optionKind(int option) const
{
    const auto [q, o] = optionAt(option);
    return q < 0 ? Kind::Single : kind(currentGroup().questions.at(q).type);
}

bool Walk::chosenIn(const Step &step, int option) const
{
    if (option < 0 || option >= step.chosen.size())
        return false;
    const WalkGroup &group = m_course.groups.at(step.group);
    const Kind k = kind(group.questions.at(position(group, option).first).type);
    // For value questions the text alone decides and the chosen flag is ignored: "0" counts as
    // chosen, blanks do not.
    if (k == Kind::Value || k == Kind::ValueBar)
        return !step.values.value(option).trimmed().isEmpty();
    return step.chosen.at(option);
}

bool Walk::isChosen(int option) const
{
    return started() && chosenIn(m_steps.last(), option);
}

void Walk::setChosen(int option, bool chosen)
{
    if (!started() || option < 0 || option >= optionCount())
        return;
    Step &step = m_steps.last();
    const Kind k = optionKind(option);
    // Clears only options of the same question, so answers to the group's other questions stay.
    // The option itself is cleared too, which is why its flag is set after the loop.
    if (chosen && (k == Kind::Single || k == Kind::List)) {
        const int question = optionAt(option).first;
        for (int o = 0; o < step.chosen.size(); ++o) {
            if (optionAt(o).first == question)
                step.chosen[o] = false;
        }
    }
    step.chosen[option] = chosen;
}

QString Walk::value(int option) const
{
    return started() ? m_steps.last().values.value(option) : QString();
}

void Walk::setValue(int option, const QString &value)
{
    if (started() && option >= 0 && option < optionCount())
        m_steps.last().values.insert(option, value);
}

Walk::Move Walk::nextMove() const
{
    // A new Move is an End without a group, so that is the answer whenever nothing below fills it
    // in.
    Move move;
    if (!started())
        return move;
    const Step &step = m_steps.last();
    for (int o = 0; o < step.chosen.size(); ++o) {
        if (!chosenIn(step, o))
            continue;
        const QString goTo = optionIn(step, o).goTo.trimmed();
        if (goTo.isEmpty())
            continue;
        // The first chosen option with a jump settles the move even if its group does not exist:
        // the result is then Missing, and neither later jumps nor the continuation are tried.
        move.option = o;
        move.id = goTo;
        move.group = m_course.indexOf(goTo);
        move.type = move.group < 0 ? Move::Missing : Move::Jump;
        return move;
    }
    move.group = m_course.continuation(step.group);
    if (move.group >= 0) {
        move.type = Move::Continue;
        move.id = m_course.groups.at(move.group).id;
    }
    return move;
}

bool Walk::canGoOn() const
{
    const Move::Type type = nextMove().type;
    // A finished walk does not move on until reopen or back clears the flag.
    return !m_finished && (type == Move::Jump || type == Move::Continue);
}

bool Walk::next()
{
    if (!canGoOn())
        return false;
    enter(nextMove().group);
    return true;
}

void Walk::back()
{
    if (canGoBack())
        m_steps.removeLast();
    // Cleared even when there is no step to remove, so back on a walk finished in its first group
    // simply reopens it.
    m_finished = false;
}

bool Walk::canFinish() const
{
    // A testend group can be finished unanswered; elsewhere the move must be End and something
    // must be answered, so a Missing jump does not count as an end. started() has to come first,
    // since the other checks read the last step.
    return started() && (currentGroup().testend || (nextMove().type == Move::End && answered()));
}

bool Walk::answered() const
{
    // A group with options is left by choosing one: group "1" with nothing chosen leads nowhere,
    // which is not the end of the test.
    const Step &step = m_steps.last();
    if (step.chosen.isEmpty())
        return true;
    for (int o = 0; o < step.chosen.size(); ++o)
        if (chosenIn(step, o))
            return true;
    return false;
}

QList<int> Walk::path() const
{
    QList<int> groups;
    for (const Step &step : m_steps)
        groups.append(step.group);
    return groups;
}

WalkAssignments Walk::assignments() const
{
    WalkAssignments log;
    // Follows the path and then the option order, not the order of clicking. When two options set
    // the same key, the one further along the path, or further down the group, has the last word.
    for (const Step &step : m_steps) {
        for (int o = 0; o < step.chosen.size(); ++o) {
            if (chosenIn(step, o))
                log.assign(optionIn(step, o).ifchecked);
        }
    }
    return log;
}

QHash<QString, double> Walk::scaleValues() const
{
    QHash<QString, double> values;
    // Every scale of the course starts at 0, so untouched scales are present and the contains
    // check below recognises them as scales.
    for (const auto &scale : m_course.scales)
        values.insert(scale.first, 0);
    for (const Step &step : m_steps) {
        for (int o = 0; o < step.chosen.size(); ++o) {
            const WalkOption &option = optionIn(step, o);
            const QString scale = option.scale.trimmed();
            if (scale.isEmpty() || !chosenIn(step, o))
                continue;
            // A typed "7" adds 7. An option without a numeric value, such as one picked in a
            // one-choice question, adds 1.
            bool typed = false;
            const double number = step.values.value(o).trimmed().toDouble(&typed);
            values[scale] += typed ? number : 1;
        }
    }
    // Must run after the summing, because an assignment overrides the sum: a scale that added up
    // to 5 ends as 2 after "cats:2" when it is named cats. Only the last value of a key is looked
    // at, so if that one is not a number the sum stands.
    for (const WalkAssignments::Assignment &a : assignments().current()) {
        bool isNumber = false;
        const double number = a.value.toDouble(&isNumber);
        if (isNumber && values.contains(a.key))
            values[a.key] = number;
    }
    return values;
}

QList<Walk::TargetResult> Walk::results() const
{
    QStringList names;
    const WalkAssignments log = assignments();
    // The chosen goal goes in before the visited targets to stay first; the contains check below
    // then keeps it from being listed twice.
    if (log.has(CurrentGoal))
        names.append(log.value(CurrentGoal));
    for (const Step &step : m_steps) {
        const QString &target = m_course.groups.at(step.group).target;
        if (!target.isEmpty() && !names.contains(target))
            names.append(target);
    }
    const QHash<QString, double> values = scaleValues();
    QHash<QString, QString> captions;
    for (const auto &[name, caption] : m_course.scales)
        captions.insert(name, caption);
    QList<TargetResult> results;
    for (const QString &name : names) {
        // A goal is free text from an assignment and may match no target of the course; such a
        // name gives no result.
        const WalkTarget *target = m_course.target(name);
        if (!target)
            continue;
        TargetResult result{target->name, target->caption, {}, WalkResults::evaluate(target->items, values, captions)};
        // The scales the target's texts stand under or ask about, and every scale the walk scored.
        for (const auto &[scale, caption] : m_course.scales) {
            // A scale is named by an item's markScale or by the part of visible before the first
            // bracket, so "cats[1]" names cats. A named scale is listed even at 0.
            const bool named = std::any_of(target->items.begin(), target->items.end(), [&](const WalkInterpretationItem &i) {
                return i.markScale == scale || i.visible.section(QLatin1Char('['), 0, 0) == scale;
            });
            if (named || values.value(scale) != 0)
                result.scales.append({scale, caption, values.value(scale)});
        }
        results.append(result);
    }
    return results;
}
