// Times loading the scheme tree and rebuilding the org chart on a test of n and of 2n groups
// (more motivations, same shape below them). Both should grow in step with the test: the printed
// ratio time(2n)/time(n) stays near 2.
//
// Then the safety net: one undo (and the redo after it) of deleting a motivation with 2,500
// groups under it, run as the editor runs them, and the whole check over fixture "L" (goal: at
// most 0.4 s); and undo and redo of one rename in a test of 50 groups and in one of 5,000, with the
// views loaded: the views follow the one row the step changed, so the ratio of the two stays near 1.
#include "fixturegenerator.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"

#include "core/check/testcheck.h"
#include "core/undo/undoablecommand.h"
#include "core/prompts/consoleprompts.h"
#include "core/undo/undolog.h"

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

struct HistoryTiming
{
    qint64 rows = 0;
    qint64 remove = 0;
    qint64 undo = 0;
    qint64 redo = 0;
};

// Two motivations of 4 targets × 625 groups × 10 rows × 5 answers: deleting one takes about
// 150,000 rows with it.
HistoryTiming measureUndo()
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    const FixtureSize size{2, 4, 625, 10, 5};
    FixtureGenerator::fill(ContentDatabase::connection(), size);
    HistoryTiming timing;
    timing.rows = FixtureGenerator::rowCount(size) / 2;
    {
        ConsolePrompts prompts(true, nullptr);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        controller.undoLog().install();
        controller.LoadSchemeTree();
        controller.focusNode(controller.schemeTree().findFirst(SchemeNodeData::Motivation, 1));
        QElapsedTimer timer;
        timer.start();
        runCommand(prompts, &controller.undoLog(), [&] { controller.DeleteSchemeNode(); });
        timing.remove = timer.nsecsElapsed();
        timer.restart();
        runCommand(prompts, [&] { controller.undo(); });
        timing.undo = timer.nsecsElapsed();
        timer.restart();
        runCommand(prompts, [&] { controller.redo(); });
        timing.redo = timer.nsecsElapsed();
    }
    ContentDatabase::close();
    return timing;
}

struct RenameTiming
{
    qint64 undo = std::numeric_limits<qint64>::max();
    qint64 redo = std::numeric_limits<qint64>::max();
};

// Best of many rounds of undoing and redoing the rename of one group, the scheme tree and the
// chart loaded as the editor shows them.
RenameTiming measureRenameUndo(const FixtureSize &size, int rounds)
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    FixtureGenerator::fill(ContentDatabase::connection(), size);
    RenameTiming best;
    {
        ConsolePrompts prompts(true, nullptr);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        controller.undoLog().install();
        controller.LoadSchemeTree();
        controller.RebuildChart();
        const QModelIndex group = controller.schemeTree().findFirst(SchemeNodeData::Group, 1);
        controller.focusNode(group);
        runCommand(prompts, &controller.undoLog(),
                   [&] { controller.UpdateNodeText(SchemeNodeData::Group, 1, QStringLiteral("Переименована")); });
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            runCommand(prompts, [&] { controller.undo(); });
            best.undo = std::min(best.undo, timer.nsecsElapsed());
            timer.restart();
            runCommand(prompts, [&] { controller.redo(); });
            best.redo = std::min(best.redo, timer.nsecsElapsed());
        }
    }
    ContentDatabase::close();
    return best;
}

// Fixture "L": 50 motivations × 4 targets × 25 groups × 10 rows × 5 answers.
qint64 measureCheck(int rounds, qsizetype &problems)
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    FixtureGenerator::fill(ContentDatabase::connection(), {50, 4, 25, 10, 5});
    qint64 best = std::numeric_limits<qint64>::max();
    {
        const TestCheck check(ContentDatabase::connection());
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            problems = check.run().size();
            best = std::min(best, timer.nsecsElapsed());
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

    const HistoryTiming history = measureUndo();
    out << "delete motivation " << history.rows << " rows: delete " << ms(history.remove) << " ms, undo "
        << ms(history.undo) << " ms, redo " << ms(history.redo) << " ms\n";
    qsizetype problems = 0;
    const qint64 check = measureCheck(5, problems);
    out << "check fixture L   " << ms(check) << " ms (" << problems << " problems, goal <= 400 ms)\n";

    // 50 groups: one motivation of 2 targets × 25 groups; 5,000 groups: fixture "L".
    const RenameTiming few = measureRenameUndo({1, 2, 25, 10, 5}, 30);
    const RenameTiming many = measureRenameUndo({50, 4, 25, 10, 5}, 30);
    auto fine = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 3); };
    out << "undo rename       50 groups: undo " << fine(few.undo) << " ms, redo " << fine(few.redo)
        << " ms; 5000 groups: undo " << fine(many.undo) << " ms, redo " << fine(many.redo) << " ms\n";
    out << "ratio undo " << QString::number(double(many.undo) / few.undo, 'f', 2) << " (goal <= 2)\n";
    return 0;
}
