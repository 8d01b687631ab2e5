// Times duplicating one group of n questions with ten answers each, and copying it to the
// clipboard's document and pasting it under the same target, in the editor as the author has it
// (the history recording, the scheme tree loaded), for n and 2n questions, on a real SQLite file.
// Both walk the group once and write each row once, so they should grow in step with the group:
// the last line gives time(2n)/time(n) of the two together.
#include "fixturegenerator.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/consoleprompts.h"
#include "core/reuse/reusecommands.h"
#include "core/store/contentdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

struct Timing
{
    qint64 duplicate = std::numeric_limits<qint64>::max();
    qint64 copy = std::numeric_limits<qint64>::max();
    qint64 paste = std::numeric_limits<qint64>::max();
    qint64 bytes = 0;
};

Timing measure(int questions, int rounds)
{
    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    FixtureGenerator::fill(ContentDatabase::connection(), {1, 1, 1, questions, 10});
    Timing best;
    {
        ConsolePrompts prompts(false, nullptr);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        controller.undoLog().install();
        controller.LoadSchemeTree();
        const QModelIndex target = controller.schemeTree().index(0, 0, controller.schemeTree().index(0, 0));
        const SchemeNodeData group = controller.schemeTree().nodeData(controller.schemeTree().index(0, 0, target));
        // A step as wide as these is told to the views as a reset, which reads the tree anew.
        const auto focusGroup = [&] { controller.focusNode(controller.schemeTree().findFirst(group.Kind, group.ID)); };
        ReuseCommands reuse(controller);
        for (int i = 0; i < rounds; ++i) {
            focusGroup();
            QElapsedTimer timer;
            timer.start();
            reuse.duplicateCommand(ReuseCommands::From::Scheme);
            best.duplicate = std::min(best.duplicate, timer.nsecsElapsed());
            controller.undo();

            focusGroup();
            timer.restart();
            const QByteArray bytes = reuse.copyCommand(ReuseCommands::From::Scheme);
            best.copy = std::min(best.copy, timer.nsecsElapsed());
            best.bytes = bytes.size();
            timer.restart();
            reuse.pasteCommand(ReuseCommands::From::Scheme, bytes, QString());
            best.paste = std::min(best.paste, timer.nsecsElapsed());
            controller.undo();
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
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    // Best of a few rounds: single runs on a shared machine stray by tens of per cent.
    const Timing small = measure(n, 3);
    const Timing large = measure(2 * n, 3);
    const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
    const auto ratio = [](qint64 a, qint64 b) { return QString::number(double(b) / double(a), 'f', 2); };
    out << "questions x answers   " << n << " x 10 / " << 2 * n << " x 10\n";
    out << "duplicate             " << ms(small.duplicate) << " ms / " << ms(large.duplicate) << " ms\n";
    out << "copy (document)       " << ms(small.copy) << " ms / " << ms(large.copy) << " ms, " << small.bytes
        << " / " << large.bytes << " bytes\n";
    out << "paste                 " << ms(small.paste) << " ms / " << ms(large.paste) << " ms\n";
    out << "ratio duplicate " << ratio(small.duplicate + small.copy + small.paste, large.duplicate + large.copy + large.paste)
        << " (goal <= 2.2)\n";
    return 0;
}
