/*
 * Sorts a target's interpretation items into texts that can be shown now and items left to the
 * server. evaluate() takes the items in order and asks condition() about those of type text; other
 * types go straight to the server list with the wording serverText() gives them. Shown texts are
 * filed by caption, so two scales with the same caption share one entry.
 */
#include "core/flow/walkresults.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}

// Read as the Interpreter class reads it: the scale is everything before the first "[" (untrimmed,
// as the runner looks it up), the range what stands between it and the next "]", split at "..";
// without "..", the one bound is both.
WalkResults::Condition WalkResults::condition(const QString &visible, const QHash<QString, double> &values)
{
    if (visible.trimmed().isEmpty())
        return Condition::Holds;
    if (visible.contains(QLatin1Char('$')))
        return Condition::Server;
    const qsizetype open = visible.indexOf(QLatin1Char('['));
    if (open < 0)
        return Condition::Holds;
    const QString scale = visible.left(open);
    QString inner = visible.mid(open + 1);
    if (const qsizetype close = inner.indexOf(QLatin1Char(']')); close >= 0)
        inner.truncate(close);
    // For "anx[3..7]" low is "3" and high is "7"; "anx[5]" has no dots, so both are "5" and only a
    // value of exactly 5 holds.
    const qsizetype dots = inner.indexOf(QStringLiteral(".."));
    const QString low = dots < 0 ? inner : inner.left(dots);
    const QString high = dots < 0 ? inner : inner.mid(dots + 2);
    const double value = values.value(scale, 0.0);
    bool holds = true;
    for (const auto &[bound, isLow] : {std::pair{low, true}, std::pair{high, false}}) {
        if (bound.trimmed().isEmpty())
            continue;
        const std::optional<double> limit = number(bound);
        if (!limit)
            return Condition::Server;
        // A failed bound does not end the loop, because the other one may still not be a number:
        // "anx[9..k]" with the value 1 fails at 9, yet the answer is Server.
        holds = holds && (isLow ? value >= *limit : value <= *limit);
    }
    return holds ? Condition::Holds : Condition::Fails;
}

QString WalkResults::serverText(const WalkInterpretationItem &item)
{
    if (item.type.compare(QLatin1String("calc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 = %2(%3)").arg(item.name, item.func, item.args);
    if (item.type.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
        return item.text;
    return QStringLiteral("%1 (при %2)").arg(item.text, item.visible);
}

WalkResults::Outcome WalkResults::evaluate(const QList<WalkInterpretationItem> &items,
                                           const QHash<QString, double> &values,
                                           const QHash<QString, QString> &captions)
{
    Outcome outcome;
    for (const WalkInterpretationItem &item : items) {
        const bool isText = item.type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
        const Condition holds = isText ? condition(item.visible, values) : Condition::Server;
        if (holds == Condition::Fails)
            continue;
        if (holds == Condition::Server) {
            outcome.server.append({item.type, serverText(item)});
            continue;
        }
        // A text already filed under the caption, anywhere in its entry, is not added again.
        const QString caption = captions.value(item.markScale, item.markScale);
        auto filed = std::find_if(outcome.shown.begin(), outcome.shown.end(),
                                  [&](const Filed &f) { return f.caption == caption; });
        // With "High risk" filed, a later "risk" is dropped, while " now" is joined on directly,
        // without a separator.
        if (filed == outcome.shown.end())
            outcome.shown.append({caption, item.text});
        else if (!filed->text.contains(item.text))
            filed->text += item.text;
    }
    return outcome;
}
