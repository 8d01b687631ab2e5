/*
 * Builds the Russian wording shared by the check's messages: the level, the quoted text and the
 * name of a group.
 */
#include "core/check/checkitem.h"

QString CheckItem::levelText(Level level)
{
    return level == Level::Error ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение");
}

QString CheckItem::line() const
{
    return levelText(level) + QStringLiteral(": ") + message;
}

QString CheckItem::quoted(const QString &text)
{
    constexpr qsizetype Longest = 60;
    QString t = text.simplified();
    // One place is kept for the ellipsis, so a text of 61 characters becomes its first 59 and "…",
    // 60 in all without the quotes.
    if (t.size() > Longest)
        t = t.left(Longest - 1) + QChar(0x2026);
    return QChar(0x00AB) + t + QChar(0x00BB);
}

QString CheckItem::groupName(const QString &code, const QString &title)
{
    QString name = QStringLiteral("группа ") + (code.trimmed().isEmpty() ? QStringLiteral("без кода") : code.trimmed());
    if (!title.trimmed().isEmpty())
        name += QLatin1Char(' ') + quoted(title);
    return name;
}

QString CheckItem::capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
