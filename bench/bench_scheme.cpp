// Times loading the scheme tree and rebuilding the org chart on a test of n and of 2n groups
// (more motivations, same shape below them). Both should grow in step with the test: the printed
// ratio time(2n)/time(n) stays near 2.
#include "fixturegenerator.h"

#include "core/scheme/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"

#include "core/prompts/consoleprompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

struct Timing
{
    qint64 tree = std::numeric_limits<qint64>::max();
    qint64 chart = std::numeric_limits<qint64>::max();
};

Timing measure(int motivations, int rounds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("database.abs"));
    ContentDatabase::openOrCreate(file);
    FixtureGenerator::fill(ContentDatabase::connection(), {motivations, 4, 25, 10, 5});
    Timing best;
    {
        ConsolePrompts prompts(false, nullptr);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            controller.LoadSchemeTree();
            best.tree = std::min(best.tree, timer.nsecsElapsed());
            timer.restart();
            controller.RebuildChart();
            best.chart = std::min(best.chart, timer.nsecsElapsed());
        }
    }
    ContentDatabase::close();
    return best;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;  // motivations; 100 groups each
    // Best of many rounds: single runs on a shared machine stray by tens of per cent.
    const Timing small = measure(n, 15);
    const Timing large = measure(2 * n, 15);
    auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 1); };
    out << "groups           " << n * 100 << " / " << 2 * n * 100 << "\n";
    out << "LoadSchemeTree   " << ms(small.tree) << " ms / " << ms(large.tree) << " ms, ratio "
        << QString::number(double(large.tree) / small.tree, 'f', 2) << "\n";
    out << "RebuildChart     " << ms(small.chart) << " ms / " << ms(large.chart) << " ms, ratio "
        << QString::number(double(large.chart) / small.chart, 'f', 2) << "\n";
    return 0;
}
