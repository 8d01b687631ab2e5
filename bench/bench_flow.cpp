// The respondent's flow on large tests: reading the flow model and running the flow's check rules
// over 5,000 and 10,000 groups (fixture "L" and twice its motivations), beside the test's own
// check on fixture "L"; then Graphviz's layout of the whole map of 250 and of 500 groups (goal:
// under 1 s). Both should grow in step with the test: the printed ratios time(2n)/time(n) stay
// near 2 (a layout's crossings may cost it a little more).
#include "fixturegenerator.h"

#include "core/check/testcheck.h"
#include "core/flow/flowcheck.h"
#include "core/flow/flowlayout.h"
#include "core/flow/flowmapgraph.h"
#include "core/flow/flowmodel.h"
#include "core/store/contentdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

struct FlowTiming
{
    qint64 read = std::numeric_limits<qint64>::max();
    qint64 wholeRead = std::numeric_limits<qint64>::max();
    qint64 check = std::numeric_limits<qint64>::max();
    qint64 testCheck = std::numeric_limits<qint64>::max();
    size_t groups = 0;
    qsizetype problems = 0;
};

FlowTiming measureFlow(int motivations, int rounds, bool withTestCheck)
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    FixtureGenerator::fill(ContentDatabase::connection(), {motivations, 4, 25, 10, 5});
    FlowTiming best;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The ways alone, as the check reads them; the map and the walk read the texts too.
        const FlowModel model = FlowModel::read(ContentDatabase::connection(), FlowModel::Reading::Paths);
        best.read = std::min(best.read, timer.nsecsElapsed());
        timer.restart();
        FlowModel::read(ContentDatabase::connection());
        best.wholeRead = std::min(best.wholeRead, timer.nsecsElapsed());
        timer.restart();
        best.problems = FlowCheck(model).run().size();
        best.check = std::min(best.check, timer.nsecsElapsed());
        best.groups = model.groups().size();
        if (withTestCheck) {
            timer.restart();
            TestCheck(ContentDatabase::connection()).run();
            best.testCheck = std::min(best.testCheck, timer.nsecsElapsed());
        }
    }
    ContentDatabase::close();
    return best;
}

// The whole map of motivations × 2 targets × 25 groups.
qint64 measureLayout(int motivations, int rounds, size_t &nodes)
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    FixtureGenerator::fill(ContentDatabase::connection(), {motivations, 2, 25, 10, 5});
    const FlowModel model = FlowModel::read(ContentDatabase::connection());
    ContentDatabase::close();
    const FlowMapGraph graph(model);
    nodes = graph.nodes().size();
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const FlowLayout layout = FlowLayout::compute(graph);
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 1); };

    // Best of several rounds: single runs on a shared machine stray by tens of per cent.
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    // "layout" as the second argument measures the layout alone.
    const bool flow = argc <= 2 || QString::fromLocal8Bit(argv[2]) != QLatin1String("layout");
    const FlowTiming small = flow ? measureFlow(50, rounds, true) : FlowTiming{1, 1, 0, 0, 0, 0};
    out << "fixture L filled and measured" << Qt::endl;
    const FlowTiming large = flow ? measureFlow(100, rounds, false) : FlowTiming{1, 1, 0, 0, 0, 0};
    out << "flow groups       " << small.groups << " / " << large.groups << "\n";
    out << "read flow ways    " << ms(small.read) << " ms / " << ms(large.read) << " ms\n";
    out << "read with texts   " << ms(small.wholeRead) << " ms / " << ms(large.wholeRead) << " ms\n";
    out << "flow check rules  " << ms(small.check) << " ms / " << ms(large.check) << " ms (" << small.problems
        << " / " << large.problems << " problems)\n"; out.flush();
    out << "fixture L: flow read and rules " << ms(small.read + small.check) << " ms, the test's own check "
        << ms(small.testCheck) << " ms\n";

    size_t fewNodes = 0, manyNodes = 0;
    const qint64 few = measureLayout(5, rounds, fewNodes);
    const qint64 many = measureLayout(10, rounds, manyNodes);
    out << "layout nodes      " << fewNodes << " / " << manyNodes << "\n";
    out << "Graphviz layout   " << ms(few) << " ms / " << ms(many) << " ms (goal for 500 groups < 1000 ms)\n";

    const double flowRatio = double(large.read + large.check) / double(small.read + small.check);
    out << "ratio flow " << QString::number(flowRatio, 'f', 2) << " layout "
        << QString::number(double(many) / double(few), 'f', 2) << " (goal <= 2.2)\n";
    return 0;
}
