/*
 * Trims, tests and splits text by character rules of its own, with isLayoutChar() and lineBreaks()
 * as the single definitions behind the public functions.
 */
#include "core/platform/textrules.h"

#include <QRegularExpression>

#include <algorithm>

namespace TextRules {

namespace {

bool isLayoutChar(QChar c)
{
    return c.unicode() <= 32;
}

const QRegularExpression &lineBreaks()
{
    // CR LF comes first so that it counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n|\\x{2028}|\\x{2029}"));
    return breaks;
}

}

QString trimmed(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isLayoutChar(text.at(begin)))
        ++begin;
    while (end > begin && isLayoutChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isLayoutChar);
}

QStringList lines(const QString &text)
{
    // Empty parts are kept: "a\r\n" gives "a" and an empty line.
    return text.split(lineBreaks());
}

QString oneLine(const QString &text)
{
    return lines(text).join(QStringLiteral(" \u23CE "));
}

}
