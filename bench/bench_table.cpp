// The spreadsheet round trip of a large test: the answers table of n = 50,000 answer rows and of
// 2n written (export) and read back into the same test (import: read, check, preview, replace
// every group's questions in one transaction). Each is timed best of three. An import of 10,000
// rows must take seconds, and growth from n to 2n must stay linear: the last line gives
// time(2n)/time(n) of export and import together (goal <= 2.2).
#include "fixturegenerator.h"

#include "core/interchange/answertable.h"
#include "core/interchange/tableimport.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <functional>

namespace {

// Seconds of the wall and of the processor; the processor's is the steadier on a shared machine.
struct Time
{
    double wall = 1e18;
    double cpu = 1e18;
};

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Time bestOfThree(const std::function<void()> &run)
{
    Time best;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = processorSeconds();
        run();
        best.cpu = std::min(best.cpu, processorSeconds() - cpu);
        best.wall = std::min(best.wall, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

struct Figures
{
    qsizetype rows = 0;
    qsizetype bytes = 0;
    Time exported;
    Time imported;
};

Figures measure(const QString &path, int groups)
{
    ContentDatabase::openOrCreate(path);
    Figures f;
    {
    const QSqlDatabase db = ContentDatabase::connection();
    // Groups of 100 rows (one a list of two members) with 5 answers each.
    FixtureSize size;
    size.targets = 2;
    size.groups = groups;
    size.questions = 100;
    size.answers = 5;
    FixtureGenerator::fill(db, size);
    QByteArray bytes;
    f.exported = bestOfThree([&] { bytes = AnswerTable::exportBytes(db); });
    f.bytes = bytes.size();
    f.rows = bytes.count('\n') - 1;
    f.imported = bestOfThree([&] {
        const TableImport table = TableImport::read(db, bytes);
        table.preview();
        table.apply(0);
    });
    if (AnswerTable::exportBytes(db) != bytes)
        qFatal("the round trip changed the table");
    }
    Sql::forgetPrepared(ContentDatabase::connection().connectionName());
    ContentDatabase::close();
    return f;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    Figures n = measure(dir.filePath(QStringLiteral("n.abs")), 50);
    Figures twice = measure(dir.filePath(QStringLiteral("2n.abs")), 100);
    for (const auto &[label, f] : {std::pair{"n", n}, std::pair{"2n", twice}})
        out << QStringLiteral("%1: %2 rows, %3 bytes; export %4 s (processor %5 s), import %6 s (processor %7 s)\n")
                   .arg(QString::fromLatin1(label))
                   .arg(f.rows)
                   .arg(f.bytes)
                   .arg(f.exported.wall, 0, 'f', 3)
                   .arg(f.exported.cpu, 0, 'f', 3)
                   .arg(f.imported.wall, 0, 'f', 3)
                   .arg(f.imported.cpu, 0, 'f', 3);
    out << QStringLiteral("import of 10,000 rows, from n: %1 s\n")
               .arg(n.imported.wall * 10000.0 / double(n.rows), 0, 'f', 3);
    const auto total = [](const Figures &f, double Time::*of) { return f.exported.*of + f.imported.*of; };
    out << QStringLiteral("wall time ratio %1\n").arg(total(twice, &Time::wall) / total(n, &Time::wall), 0, 'f', 2);
    out << QStringLiteral("ratio csv %1 (goal <= 2.2)\n")
               .arg(total(twice, &Time::cpu) / total(n, &Time::cpu), 0, 'f', 2);
    return 0;
}
