/*
 * Shortens question texts for captions and prompts; blankness is judged on the trimmed text, but
 * the text is cut untrimmed.
 */
#include "core/questions/questioncaptions.h"

namespace QuestionCaptions {

namespace {

QString cut(const QString &text, int length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

}

QString newNodeCaption(const QString &male, const QString &female)
{
    // A text of 15 characters stays whole; one of 16 becomes 15 and the dots, 18 in all.
    return cut(male.trimmed().isEmpty() ? female : male, 15);
}

QString editedNodeCaption(const QString &male, const QString &female)
{
    if (!male.trimmed().isEmpty())
        return male.left(55);
    if (!female.trimmed().isEmpty())
        return female.left(55);
    return QStringLiteral("[без названия]");
}

QString promptName(const QString &text)
{
    return cut(text, 144);
}

}
