#pragma once

#include <QString>

// How the runner reads the condition that shows a text ("Условие отображения"), in the words the
// author is shown wherever such a condition is typed or found wrong.
namespace ConditionForms {

// The forms in one line, for a placeholder and a message.
inline QString visible()
{
    return QStringLiteral("шкала[мин..макс], шкала[..макс] или $выражение=значение");
}

// Each form with what it means, for a tooltip.
inline QString visibleHelp()
{
    return QStringLiteral("Условие отображения текста:\n"
                          "шкала[мин..макс] — значение шкалы от мин до макс;\n"
                          "шкала[..макс] или шкала[мин..] — одна граница;\n"
                          "шкала[n] — значение шкалы равно n;\n"
                          "$выражение=значение — выражение равно значению;\n"
                          "пусто — текст показывается всегда.");
}

}
