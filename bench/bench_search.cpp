// Times one filtering pass of the picker "Быстрый переход" over n and 2n group-search items, with
// an empty edit (every item matches, only the merging works) and with a common word. Filtering
// should grow in step with the number of items: the printed ratio time(2n)/time(n) stays near 2.

#include "core/search/tsearchcontroller.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

const QStringList Subjects = {"Отношение к работе", "Мотивация достижения", "Общение с коллегами", "Стресс",
                              "Лидерство", "Ответственность", "Обучение", "Карьера", "Семья", "Здоровье"};
const QStringList Motivations = {"Внутренняя мотивация", "Внешняя мотивация", "Социальная мотивация",
                                 "Мотивация избегания"};
const QStringList Targets = {"Цель 1", "Цель 2", "Самооценка", "Саморазвитие", "Признание"};

// Group search texts as the main window builds them. About a third repeat an earlier text, some
// of those in another letter case or with stray spaces, as copied groups do.
QList<SearchItem> makeItems(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<SearchItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        SearchItem item;
        item.key = i + 1;
        if (i > 0 && random.bounded(3) == 0) {
            item.text = items.at(random.bounded(i)).text;
            if (random.bounded(2) == 0)
                item.text = item.text.toUpper() + QLatin1Char(' ');
        } else {
            item.text = QStringLiteral("%1, блок %2 Г%3 (%4, %5)")
                            .arg(Subjects.at(random.bounded(Subjects.size())))
                            .arg(random.bounded(1000))
                            .arg(2000 + i)
                            .arg(Motivations.at(random.bounded(Motivations.size())))
                            .arg(Targets.at(random.bounded(Targets.size())));
        }
        items << item;
    }
    return items;
}

struct Timing
{
    qint64 nanoseconds = std::numeric_limits<qint64>::max();
    qsizetype visible = 0;
};

void timeOnce(const QList<SearchItem> &items, const QString &edit, Timing &best)
{
    QElapsedTimer timer;
    timer.start();
    const QList<SearchItem> visible = filterItems(items, edit);
    best.nanoseconds = std::min(best.nanoseconds, timer.nsecsElapsed());
    best.visible = visible.size();
}

}

int main()
{
    QTextStream out(stdout);
    const int n = 20000;
    const QList<SearchItem> small = makeItems(n, 7);
    const QList<SearchItem> large = makeItems(2 * n, 7);

    const QList<QPair<QString, QString>> edits = {{QStringLiteral("empty edit"), QString()},
                                                  {QStringLiteral("edit \"мотивация\""), QStringLiteral("мотивация")}};
    for (const auto &[label, edit] : edits) {
        // Best of five, the two sizes taking turns so that a busy moment of the machine does not
        // fall on one size only.
        Timing one, two;
        for (int run = 0; run < 5; ++run) {
            timeOnce(small, edit, one);
            timeOnce(large, edit, two);
        }
        out << label << ":\n"
            << "  n = " << n << ": " << one.nanoseconds / 1e6 << " ms, " << one.visible << " shown\n"
            << "  n = " << 2 * n << ": " << two.nanoseconds / 1e6 << " ms, " << two.visible << " shown\n"
            << "  ratio time(2n)/time(n) = " << double(two.nanoseconds) / double(one.nanoseconds) << "\n";
    }
    return 0;
}
