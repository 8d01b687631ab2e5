/*
 * Reads written choices into a list and plays them on a walk, producing report lines. play repeats
 * one round per group: apply the choices at the head of the list that name this group, report new
 * assignments, then follow nextMove. It stops when the choices run out or the way ends. On
 * failure, choices already parsed, lines already written and steps already taken remain, so the
 * caller decides what to do with them.
 */
#include "core/flow/walkchoices.h"

#include "core/flow/walk.h"
#include "core/flow/walkreport.h"

bool WalkChoices::parse(const QString &text, QList<Choice> *choices, QString *error)
{
    // Empty parts are dropped: "1:2,,1101:1" gives two choices, and an empty text gives none and
    // succeeds.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Choice c;
        c.spelled = part.trimmed();
        const qsizetype colon = c.spelled.indexOf(QLatin1Char(':'));
        QString option = colon < 0 ? QString() : c.spelled.mid(colon + 1);
        // The value is cut off before the number is read: "2000:2=5" yields option 2 and value
        // "5".
        if (const qsizetype equals = option.indexOf(QLatin1Char('=')); equals >= 0) {
            c.value = option.mid(equals + 1).trimmed();
            option.truncate(equals);
        }
        bool ok = false;
        c.option = option.trimmed().toInt(&ok);
        c.group = c.spelled.left(colon).trimmed();
        if (colon < 0 || !ok || c.option < 1 || c.group.isEmpty()) {
            *error = QStringLiteral("выбор \"%1\" записан не по форме ГРУППА:ОТВЕТ (ответ — номер с 1)").arg(c.spelled);
            return false;
        }
        choices->append(c);
    }
    return true;
}

bool WalkChoices::play(Walk &walk, const QList<Choice> &choices, QStringList *lines, QString *error)
{
    if (!walk.started()) {
        *error = QStringLiteral("в тесте нет групп");
        return false;
    }
    // The report is requested for the whole walk each time, and logged counts the lines already
    // passed on. This works as long as earlier lines keep their place and new ones come at the
    // end.
    qsizetype logged = 0;
    auto logAssignments = [&] {
        const QStringList made = WalkReport::assignmentLines(walk);
        *lines += made.mid(logged);
        logged = made.size();
    };
    *lines << WalkReport::groupLine(walk, walk.current());
    qsizetype next = 0;
    while (true) {
        const QString here = walk.currentGroup().id;
        bool chose = false;
        // next only moves forward, so a choice is used once and the list must follow the order of
        // the walk.
        for (; next < choices.size() && choices.at(next).group == here; ++next) {
            const Choice &c = choices.at(next);
            if (c.option > walk.optionCount()) {
                *error = QStringLiteral("выбор %1: в группе %2 нет ответа %3 (ответов в ней: %4)")
                             .arg(c.spelled, here)
                             .arg(c.option)
                             .arg(walk.optionCount());
                return false;
            }
            // Written options count from 1 and Walk counts from 0: "1:3" is option 2 here.
            const int option = c.option - 1;
            const auto [question, place] = walk.optionAt(option);
            const Walk::Kind kind = Walk::kind(walk.currentGroup().questions.at(question).type);
            // A value question counts as answered only by a non-blank value, so a choice without
            // one needs the "1" to have any effect.
            if (kind == Walk::Kind::Value || kind == Walk::Kind::ValueBar)
                walk.setValue(option, c.value.isEmpty() ? QStringLiteral("1") : c.value);
            else
                walk.setChosen(option, true);
            chose = true;
        }
        logAssignments();
        // A group where something was chosen, or where there is nothing to choose, is left as
        // "Далее" leaves it; the walk stops where the choices run out.
        const bool more = next < choices.size();
        // Options are offered but none was chosen. With the list used up this is a normal stop;
        // with choices left, the next one names another group and cannot be played from here.
        if (!chose && walk.optionCount() > 0) {
            if (!more)
                break;
            *error = QStringLiteral("выбор %1: прохождение стоит в группе %2, в ней нет такого ответа")
                         .arg(choices.at(next).spelled, here);
            return false;
        }
        const Walk::Move move = walk.nextMove();
        if (move.type == Walk::Move::Missing) {
            *error = QStringLiteral("из группы %1 переход в группу %2, которой нет в тесте").arg(here, move.id);
            return false;
        }
        if (move.type == Walk::Move::End) {
            if (!more)
                break;
            *error = QStringLiteral("выбор %1: из группы %2 идти дальше некуда, прохождение здесь кончается")
                         .arg(choices.at(next).spelled, here);
            return false;
        }
        // Missing and End have already left the loop, so the move is a Jump or a Continue.
        walk.next();
        *lines << WalkReport::groupLine(walk, walk.current());
    }
    // Sets the flag only where the group allows finishing. The results are reported either way,
    // after a line saying where an unfinished walk stopped.
    walk.finish();
    if (!walk.finished())
        *lines << QStringLiteral("прохождение не завершено: остановлено в группе %1").arg(walk.currentGroup().id);
    *lines += WalkReport::resultLines(walk);
    return true;
}
