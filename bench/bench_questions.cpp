// Times loading the question tree of one group of n questions and of one of 2n questions, ten
// answers each, from a real SQLite file. The load reads the group with one query and its lists'
// members and questions' answers with two reused ones, so it should grow in step with the group:
// the printed ratio time(2n)/time(n) stays near 2. Then the linking of equal questions over
// 25,000 and 50,000 questions, the same way.
#include "fixturegenerator.h"
#include "questionlinkingbench.h"

#include "core/prompts/consoleprompts.h"
#include "core/scheme/schemenodedata.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

struct Timing
{
    qint64 load = std::numeric_limits<qint64>::max();
    int rows = 0;
};

Timing measure(int questions, int rounds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("database.abs"));
    ContentDatabase::openOrCreate(file);
    FixtureGenerator::fill(ContentDatabase::connection(), {1, 1, 1, questions, 10});
    Timing best;
    {
        ConsolePrompts prompts(false, nullptr);
        TMotivationController controller(ContentDatabase::connection(), prompts);
        controller.LoadSchemeTree();
        const QModelIndex target = controller.schemeTree().index(0, 0, controller.schemeTree().index(0, 0));
        const QModelIndex group = controller.schemeTree().index(0, 0, target);
        // A second, empty group to show in between: the same group shown again is not read again.
        const int emptyKey = controller.InsertContentRow(SchemeNodeData::Group, QStringLiteral("empty"), QString(),
                                                         controller.schemeTree().nodeData(target).ID);
        const QModelIndex empty = controller.schemeTree().findFirst(SchemeNodeData::Group, emptyKey);
        for (int i = 0; i < rounds; ++i) {
            controller.LoadGroupQuestions(empty);
            QElapsedTimer timer;
            timer.start();
            controller.LoadGroupQuestions(group);
            best.load = std::min(best.load, timer.nsecsElapsed());
        }
        const QAbstractItemModel &tree = controller.questionTree();
        std::function<int(const QModelIndex &)> count = [&](const QModelIndex &parent) {
            int n = tree.rowCount(parent);
            for (int r = 0; r < tree.rowCount(parent); ++r)
                n += count(tree.index(r, 0, parent));
            return n;
        };
        best.rows = count(QModelIndex());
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
    // Best of many rounds: single runs on a shared machine stray by tens of per cent.
    const Timing small = measure(n, 15);
    const Timing large = measure(2 * n, 15);
    auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
    out << "questions x answers   " << n << " x 10 / " << 2 * n << " x 10\n";
    out << "rows in the tree      " << small.rows << " / " << large.rows << "\n";
    out << "LoadGroupQuestions    " << ms(small.load) << " ms / " << ms(large.load) << " ms\n";
    out.flush();
    const double linking = questionLinkingRatio();
    out << "ratio load " << QString::number(double(large.load) / double(small.load), 'f', 2) << " linking "
        << QString::number(linking, 'f', 2) << " (goal <= 2.2)\n";
    return 0;
}
