// Export and import of a large test (fixture "L": 50 motivations × 4 targets × 25 groups × 10
// rows × 5 answers, every table filled) measured against floors run in the same session:
//   export floor: the sqlite3 tool selecting every content row, plus xmllint --format of the
//                 document the export produced;
//   import floor: xmllint --noout of the document, plus sqlite3 loading the same rows in one
//                 transaction.
// Goals: export ≤ 1.0× its floor, import ≤ 1.2× its floor, peak memory (above the tool's idle
// size) of the export ≤ 0.5× and of the import ≤ 2× the document's size. Each command is timed
// best of three, as a whole process; the processor time is printed beside the wall time, since on
// a shared machine it is the steadier of the two.
// Then three hostile shapes, generated at n = 100,000 and 2n items: empty content groups, options
// naming distinct scales that no scale has, and attributes on one element. Each must be imported
// or refused in well under two seconds at n, and time(2n)/time(n) ≤ 2.2 (linear growth).
// Last, a test of a million empty content groups: imported and exported in under eight seconds
// each, the export growing from half a million no more than 2.1 times.
#include "benchprocess.h"
#include "fixturegenerator.h"

#include "core/store/contentdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

const char *const HostileHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<test>\n"
    "<goalgroup name='m' caption='M'><goal name='a' caption='A'/></goalgroup>\n"
    "<group id='1'><question type='single'><option id='o' male='M' goto='1101' ifchecked='current_goal:m'/></question>"
    "</group>\n<group id='1101'><question type='single'><option id='o' male='A' ifchecked='current_goal:a' goto='c0'/>"
    "</question></group>\n";

// n empty content groups with distinct codes, all placed under the one goal.
QByteArray contentGroups(int n)
{
    QByteArray doc = HostileHead;
    for (int i = 0; i < n; ++i)
        doc += "<group id='c" + QByteArray::number(i) + "'/>\n";
    return doc + "</test>\n";
}

// One question whose n options each name a scale that the document does not have.
QByteArray missingScales(int n)
{
    QByteArray doc = QByteArray(HostileHead) + "<group id='c0'><question type='single'>\n";
    for (int i = 0; i < n; ++i)
        doc += "<option id='o" + QByteArray::number(i) + "' scale='s" + QByteArray::number(i) + "'/>\n";
    return doc + "</question></group>\n</test>\n";
}

// One element with n attributes.
QByteArray crowdedElement(int n)
{
    QByteArray doc = QByteArray(HostileHead) + "<scale name='s'";
    for (int i = 0; i < n; ++i)
        doc += " a" + QByteArray::number(i) + "=''";
    return doc + "/>\n</test>\n";
}

struct Shape
{
    const char *name;
    QByteArray (*generate)(int);
    // Whether the import takes the document (else it refuses it).
    bool imported;
};

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kvizmara-cli");
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("fixture.abs"));
    const QString doc = dir.filePath(QStringLiteral("doc.xml"));
    const QString dumpFile = dir.filePath(QStringLiteral("dump.sql"));

    FixtureSize size{50, 4, 25, 10, 5};
    if (argc > 1)
        size.motivations = QString::fromLocal8Bit(argv[1]).toInt();
    ContentDatabase::openOrCreate(db);
    FixtureGenerator::fill(ContentDatabase::connection(), size);
    ContentDatabase::close();
    out << "fixture: " << size.motivations << "x" << size.targets << "x" << size.groups << "x" << size.questions << "x"
        << size.answers << ", " << FixtureGenerator::rowCount(size) << " rows\n";
    out.flush();

    const Measure idle = runOnce({cli, QStringLiteral("--help")});

    const Measure exported = best(3, [&] { return runOnce({cli, QStringLiteral("export"), QStringLiteral("--db"), db,
                                                           QStringLiteral("--out"), doc}); });
    if (exported.code != 0) {
        out << "export failed with code " << exported.code << "\n";
        return 1;
    }
    const qint64 docBytes = QFileInfo(doc).size();
    const QString allRows = QStringLiteral(
        "select * from motivations; select * from targets; select * from groups; select * from questions; "
        "select * from answers; select * from scales; select * from interpretations; select * from comparsions; "
        "select * from functions; select * from questiontypes;");
    const Measure selectAll = best(3, [&] { return runOnce({QStringLiteral("sqlite3"), db, allRows}); });
    const Measure format = best(3, [&] { return runOnce({QStringLiteral("xmllint"), QStringLiteral("--format"), doc}); });
    const double exportFloor = selectAll.seconds + format.seconds;

    runOnce({QStringLiteral("sqlite3"), db, QStringLiteral(".dump")}, dumpFile);
    const Measure imported = best(3, [&] {
        const QString target = dir.filePath(QStringLiteral("imported.abs"));
        QFile::remove(target);
        return runOnce({cli, QStringLiteral("import"), QStringLiteral("--db"), target, QStringLiteral("--yes"), doc});
    });
    if (imported.code != 0) {
        out << "import failed with code " << imported.code << "\n";
        return 1;
    }
    const Measure parse = best(3, [&] { return runOnce({QStringLiteral("xmllint"), QStringLiteral("--noout"), doc}); });
    const Measure load = best(3, [&] {
        const QString target = dir.filePath(QStringLiteral("loaded.abs"));
        QFile::remove(target);
        return runOnce({QStringLiteral("sqlite3"), target}, QStringLiteral("/dev/null"), dumpFile);
    });
    const double importFloor = parse.seconds + load.seconds;

    const double exportCpuFloor = selectAll.cpuSeconds + format.cpuSeconds;
    const double importCpuFloor = parse.cpuSeconds + load.cpuSeconds;

    auto s = [](double v) { return QString::number(v, 'f', 3) + QStringLiteral(" s"); };
    auto mib = [](double kib) { return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MiB"); };
    auto ratio = [](double v) { return QString::number(v, 'f', 2); };
    out << "document: " << mib(docBytes / 1024.0) << "\n";
    out << "export:  " << s(exported.seconds) << "  floor " << s(exportFloor) << " (select " << s(selectAll.seconds)
        << " + format " << s(format.seconds) << ")  ratio " << ratio(exported.seconds / exportFloor)
        << " (goal <= 1.0); processor " << s(exported.cpuSeconds) << " against " << s(exportCpuFloor) << ", ratio "
        << ratio(exported.cpuSeconds / exportCpuFloor) << "\n";
    out << "import:  " << s(imported.seconds) << "  floor " << s(importFloor) << " (parse " << s(parse.seconds)
        << " + load " << s(load.seconds) << ")  ratio " << ratio(imported.seconds / importFloor)
        << " (goal <= 1.2); processor " << s(imported.cpuSeconds) << " against " << s(importCpuFloor) << ", ratio "
        << ratio(imported.cpuSeconds / importCpuFloor) << "\n";
    const double docKiB = docBytes / 1024.0;
    const double exportMemory = (exported.peakKiB - idle.peakKiB) / docKiB;
    const double importMemory = (imported.peakKiB - idle.peakKiB) / docKiB;
    out << "peak memory above the idle tool (" << mib(idle.peakKiB) << "): export "
        << mib(exported.peakKiB - idle.peakKiB) << " = " << ratio(exportMemory) << "x (goal <= 0.5), import "
        << mib(imported.peakKiB - idle.peakKiB) << " = " << ratio(importMemory) << "x the document (goal <= 2)\n";
    out.flush();

    QString summary = QStringLiteral("ratios: export %1 (goal <= 1.0), import %2 (goal <= 1.2), "
                                     "memory export %3 (goal <= 0.5), import %4 (goal <= 2)")
                          .arg(ratio(exported.seconds / exportFloor), ratio(imported.seconds / importFloor),
                               ratio(exportMemory), ratio(importMemory));

    const int n = 100000;
    const Shape shapes[] = {{"empty content groups", contentGroups, true},
                            {"missing scale names", missingScales, true},
                            {"attributes on one element", crowdedElement, false}};
    for (const Shape &shape : shapes) {
        double seconds[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const QString hostile = dir.filePath(QStringLiteral("hostile.xml"));
            QFile file(hostile);
            if (!file.open(QIODevice::WriteOnly) || file.write(shape.generate(n * (k + 1))) < 0) {
                out << "cannot write " << hostile << "\n";
                return 1;
            }
            file.close();
            Measure m;
            for (int round = 0; round < 3; ++round) {
                const QString target = dir.filePath(QStringLiteral("hostile.abs"));
                QFile::remove(target);
                const Measure once =
                    runOnce({cli, QStringLiteral("import"), QStringLiteral("--db"), target, QStringLiteral("--yes"), hostile});
                if ((once.code == 0) != shape.imported) {
                    out << shape.name << ": import " << (shape.imported ? "failed" : "accepted the document")
                        << " (code " << once.code << ")\n";
                    return 1;
                }
                m.seconds = std::min(m.seconds, once.seconds);
            }
            seconds[k] = m.seconds;
        }
        out << shape.name << " (" << (shape.imported ? "imported" : "refused") << "): " << n << " " << s(seconds[0])
            << " (goal < 2 s), " << 2 * n << " " << s(seconds[1]) << "  ratio " << ratio(seconds[1] / seconds[0])
            << " (goal <= 2.2)\n";
        out.flush();
        summary += QStringLiteral(", %1 %2 (goal <= 2.2)").arg(QString::fromLatin1(shape.name), ratio(seconds[1] / seconds[0]));
    }
    // A million empty content groups, and half as many for the growth of the export.
    Measure millionImport;
    Measure groupsExport[2];
    for (int k = 0; k < 2; ++k) {
        const int groups = 500000 * (k + 1);
        const QString document = dir.filePath(QStringLiteral("groups.xml"));
        const QString target = dir.filePath(QStringLiteral("groups.abs"));
        QFile file(document);
        if (!file.open(QIODevice::WriteOnly) || file.write(contentGroups(groups)) < 0) {
            out << "cannot write " << document << "\n";
            return 1;
        }
        file.close();
        QFile::remove(target);
        const Measure in =
            runOnce({cli, QStringLiteral("import"), QStringLiteral("--db"), target, QStringLiteral("--yes"), document});
        const Measure back = best(2, [&] { return runOnce({cli, QStringLiteral("export"), QStringLiteral("--db"), target,
                                                           QStringLiteral("--out"), doc}); });
        if (in.code != 0 || back.code != 0) {
            out << groups << " groups: import or export failed\n";
            return 1;
        }
        millionImport = in;
        groupsExport[k] = back;
    }
    out << "million groups: import " << QString::number(millionImport.seconds, 'f', 2) << " s, export "
        << QString::number(groupsExport[1].seconds, 'f', 2) << " s, export growth "
        << ratio(groupsExport[1].seconds / groupsExport[0].seconds) << " (goal < 8 s, <= 2.1); processor: import "
        << s(millionImport.cpuSeconds) << ", export " << s(groupsExport[1].cpuSeconds) << ", export growth "
        << ratio(groupsExport[1].cpuSeconds / groupsExport[0].cpuSeconds) << "\n";
    out << summary << "\n";
    return 0;
}
