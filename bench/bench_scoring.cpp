// Times loading the comparison tree and the interpretations of a target of n items and of one
// of 2n items, from a real SQLite file. A third of each target's comparison items are "ИЛИ" groups
// and their conditions. Both loads read the target once and should grow in step with it: the
// printed ratios time(2n)/time(n) stay near 2.
#include "core/prompts/consoleprompts.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

constexpr int ConditionsPerGroup = 4;

// Items of the target in creation order: calculations, texts and top-level conditions, then
// groups each followed by its conditions, n in all; and n interpretations.
void fillTarget(const QSqlDatabase &db, int targetKey, int n)
{
    const QString item = QStringLiteral(
        "insert into comparsions (iTargetID, iNodeType, vcName, vcMarkScale, vcVisible, vcFunc, vcArgs, vcText, "
        "vcEvaluate, vcYes, vcNo) values (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11)");
    const QString member = QStringLiteral(
        "insert into comparsions (iTargetID, iOrComparsionID, iNodeType, vcEvaluate, vcYes, vcNo) "
        "values (:1, :2, 8, :3, :4, :5)");
    const QString group = QStringLiteral("insert into comparsions (iTargetID, iNodeType) values (:1, 7)");
    const QString interpretation = QStringLiteral(
        "insert into interpretations (iTargetID, vcType, vcName, vcMarkScale, vcVisible, vcFunc, vcArgs, vcText) "
        "values (:1, :2, :3, :4, :5, :6, :7, :8)");
    const QString text = QStringLiteral("Текст интерпретации, достаточно длинный, чтобы переноситься на строки");

    Sql::Transaction transaction(db);
    const int grouped = n / 3;
    int i = 0;
    for (; i < n - grouped; ++i) {
        const int kind = 5 + (i % 3 == 2 ? 4 : i % 3); // 5, 6, 9
        const QString name = QStringLiteral("item%1").arg(i);
        Sql::exec(db, item,
                  Sql::args(targetKey, kind, name, QStringLiteral("scale"), QStringLiteral("x > 1"),
                            QStringLiteral("sum"), QStringLiteral("a, b"), text, QStringLiteral("a = b"),
                            QStringLiteral("1"), QStringLiteral("0")));
    }
    while (i < n) {
        Sql::exec(db, group, Sql::args(targetKey));
        const int groupKey = Sql::scalar(db, QStringLiteral("select Max(iComparsionID) from comparsions")).toInt();
        ++i;
        for (int c = 0; c < ConditionsPerGroup && i < n; ++c, ++i)
            Sql::exec(db, member,
                      Sql::args(targetKey, groupKey, QStringLiteral("a%1 = b").arg(i), QStringLiteral("1"),
                                QStringLiteral("0")));
    }
    for (int k = 0; k < n; ++k)
        Sql::exec(db, interpretation,
                  Sql::args(targetKey, QStringLiteral("text"), QStringLiteral("name%1").arg(k), QStringLiteral("scale"),
                            QStringLiteral("x > 1"), QString(), QString(), text));
    transaction.commit();
}

struct Timing
{
    qint64 comparisons = std::numeric_limits<qint64>::max();
    qint64 interpretations = std::numeric_limits<qint64>::max();
    int nodes = 0;
    int rows = 0;
};

// Best of the rounds for each target; an empty target is shown in between so nothing is kept.
void measure(TMotivationController &controller, int targetKey, int rounds, Timing &best)
{
    for (int r = 0; r < rounds; ++r) {
        controller.LoadComparisonTree(1);
        QElapsedTimer timer;
        timer.start();
        controller.LoadComparisonTree(targetKey);
        best.comparisons = std::min(best.comparisons, timer.nsecsElapsed());

        controller.LoadInterpretations(1);
        timer.restart();
        controller.LoadInterpretations(targetKey);
        // The grid's rows are all read by the load, as the tree reads all.
        best.interpretations = std::min(best.interpretations, timer.nsecsElapsed());
    }
    const QAbstractItemModel &tree = controller.comparisonTree();
    best.nodes = tree.rowCount();
    for (int r = 0; r < tree.rowCount(); ++r)
        best.nodes += tree.rowCount(tree.index(r, 0));
    best.rows = controller.interpretations().rowCount();
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;

    QTemporaryDir dir;
    ContentDatabase::openOrCreate(dir.filePath(QStringLiteral("database.abs")));
    Timing small;
    Timing large;
    {
        // The connection is let go of before the file is closed.
        const QSqlDatabase db = ContentDatabase::connection();
        Sql::exec(db, QStringLiteral("insert into motivations (iMotivationID, vcMotivationText) values (1, 'M')"));
        for (int target : {10, 11})
            Sql::exec(db,
                      QStringLiteral("insert into targets (iTargetID, iMotivationID, vcTargetText) values (:1, 1, 'T')"),
                      Sql::args(target));
        fillTarget(db, 10, n);
        fillTarget(db, 11, 2 * n);
        ConsolePrompts prompts(false, nullptr);
        TMotivationController controller(db, prompts);
        // Best of many rounds: single runs on a shared machine stray by tens of per cent.
        measure(controller, 10, 15, small);
        measure(controller, 11, 15, large);
    }
    ContentDatabase::close();

    auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 2); };
    auto ratio = [](qint64 a, qint64 b) { return QString::number(double(a) / double(b), 'f', 2); };
    out << "comparison items               " << n << " / " << 2 * n << "\n";
    out << "nodes in the tree              " << small.nodes << " / " << large.nodes << "\n";
    out << "LoadComparisonTree ms          " << ms(small.comparisons) << " / " << ms(large.comparisons) << "\n";
    out << "interpretations                " << small.rows << " / " << large.rows << "\n";
    out << "LoadInterpretations ms (all rows read) " << ms(small.interpretations) << " / " << ms(large.interpretations)
        << "\n";
    out << "ratio comparisons " << ratio(large.comparisons, small.comparisons) << " interpretations "
        << ratio(large.interpretations, small.interpretations) << " (goal <= 2.2)\n";
    return 0;
}
