#include "core/platform/textrules.h"

#include <algorithm>

namespace TextRules {

namespace {

bool isLayoutChar(QChar c)
{
    return c.unicode() <= 32;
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

}
