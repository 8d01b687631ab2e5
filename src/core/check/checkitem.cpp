#include "core/check/checkitem.h"

QString CheckItem::levelText(Level level)
{
    return level == Level::Error ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение");
}

QString CheckItem::line() const
{
    return levelText(level) + QStringLiteral(": ") + message;
}
