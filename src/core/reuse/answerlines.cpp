/*
 * Turns pasted text into answers in a single pass that carries on after a bad line, so the caller
 * gets the readable answers together with a message for the refused lines.
 */
#include "core/reuse/answerlines.h"

#include <QRegularExpression>

namespace AnswerLines {

Reading read(const QString &text)
{
    Reading reading;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        const QString where = QStringLiteral("Строка %1: ").arg(i + 1);
        if (cells.size() > 3) {
            reading.problems << where + QStringLiteral("больше трёх столбцов (текст, расчет, переход)");
            continue;
        }
        FragmentAnswer answer;
        answer.male = cells.at(0).trimmed();
        if (answer.male.isEmpty()) {
            reading.problems << where + QStringLiteral("нет текста ответа");
            continue;
        }
        if (cells.size() > 1)
            answer.calculation = cells.at(1).trimmed();
        if (cells.size() > 2)
            answer.gotoCode = cells.at(2).trimmed();
        reading.answers << answer;
    }
    return reading;
}

}
