// Publishing a large test (fixture "L": 50 motivations × 4 targets × 25 groups × 10 rows × 5
// answers) at n and 2n motivations, against floors run in the same session:
//   generate: kvizmara-cli generate --xml against xsltproc running the same four style sheets on
//             the same document (the sum of the four runs); goal ≤ 1.2×;
//   report:   kvizmara-cli report --xml against xsltproc with the report style sheet; goal ≤ 1.2×;
//   growth:   time(2n)/time(n) of either, the larger; goal ≤ 2.2;
//   upload:   the four generated files sent by the program's FTP client to a local pyftpdlib server,
//             against curl -T of the same files; goal ≤ 1.5×.
// Each process is timed best of three.
#include "benchprocess.h"
#include "fixturegenerator.h"

#include "core/publish/ftpclient.h"
#include "core/publish/ftpupload.h"
#include "core/store/contentdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

// KV_SOURCE_DIR has to be defined by the build as a string literal, since it is joined to the text
// after it at compile time. The sheets are thus read from the source tree, wherever the bench
// itself runs.
const QString SheetFolder = QStringLiteral(KV_SOURCE_DIR "/resources/xsl");
// The floor of generate is the sum over this list, so the list has to name the sheets that
// generate runs; one too few or too many would shift the ratio without any error.
const QStringList RunnerSheets = {QStringLiteral("transformComparer.xsl"), QStringLiteral("transformDBUtils.xsl"),
                                  QStringLiteral("transformInterpreter.xsl"),
                                  QStringLiteral("transformScaleProvider.xsl")};

// Times are in seconds. generateFloor is added to sheet by sheet, so each call of measure needs a
// fresh Timings that starts at zero.
struct Timings
{
    double generate = 0;
    double generateFloor = 0;
    double report = 0;
    double reportFloor = 0;
    qint64 documentBytes = 0;
};

// True means stop: callers return at once, and the message names the step and its exit code.
bool failed(const Measure &m, const char *what, QTextStream &out)
{
    if (m.code == 0)
        return false;
    out << what << " failed with code " << m.code << "\n";
    return true;
}

// Exports fixture "L" with that many motivations and times generating and reporting from it.
bool measure(const QString &cli, const QString &folder, int motivations, Timings &t, QTextStream &out)
{
    const QString db = QDir(folder).filePath(QStringLiteral("fixture.abs"));
    const QString doc = QDir(folder).filePath(QStringLiteral("doc.xml"));
    // The order is motivations, targets, groups, questions, answers. With 50 motivations this
    // gives 50 × 4 × 25 = 5,000 groups, 50,000 questions and 250,000 answers.
    FixtureSize size{motivations, 4, 25, 10, 5};
    ContentDatabase::openOrCreate(db);
    FixtureGenerator::fill(ContentDatabase::connection(), size);
    // The export below opens the same file from another process, so this process gives up its
    // connection first.
    ContentDatabase::close();
    // The export runs once and untimed; it only supplies the document that both the program and
    // xsltproc read.
    if (failed(runOnce({cli, QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--out"), doc}),
               "export", out))
        return false;
    t.documentBytes = QFileInfo(doc).size();

    // main passes this same subfolder of the n-sized run to measureUpload, so its name has to
    // agree there.
    const QString generated = QDir(folder).filePath(QStringLiteral("generated"));
    const Measure generate = best(3, [&] {
        return runOnce({cli, QStringLiteral("generate"), QStringLiteral("--xml"), doc, QStringLiteral("--out"), generated});
    });
    if (failed(generate, "generate", out))
        return false;
    t.generate = generate.seconds;
    // Each sheet is timed best of three by itself and the best times are added, so sheets at 0.5,
    // 0.4, 0.6 and 0.5 s give a floor of 2.0 s even if those runs fell in different rounds.
    for (const QString &sheet : RunnerSheets) {
        const Measure floor = best(3, [&] {
            return runOnce({QStringLiteral("xsltproc"), QDir(SheetFolder).filePath(sheet), doc});
        });
        if (failed(floor, "xsltproc", out))
            return false;
        t.generateFloor += floor.seconds;
    }

    const QString report = QDir(folder).filePath(QStringLiteral("report.html"));
    const Measure rendered = best(3, [&] {
        return runOnce({cli, QStringLiteral("report"), QStringLiteral("--xml"), doc, QStringLiteral("--out"), report});
    });
    if (failed(rendered, "report", out))
        return false;
    t.report = rendered.seconds;
    const Measure reportFloor = best(3, [&] {
        return runOnce({QStringLiteral("xsltproc"), QDir(SheetFolder).filePath(QStringLiteral("report.xsl")), doc});
    });
    if (failed(reportFloor, "xsltproc report", out))
        return false;
    t.reportFloor = reportFloor.seconds;
    return true;
}

// Port 0, left by the zeroed address, makes the system pick an unused port on bind, and
// getsockname then tells which. The socket is closed so that the server can bind the number
// itself.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(s);
    // The port is stored in network byte order: 50000 (0xC350) would read as 20675 (0x50C3) on a
    // little-endian machine without ntohs.
    return ntohs(address.sin_port);
}

// Tests for a listener by really connecting and hanging up at once. On loopback a port without a
// listener refuses immediately, so the caller has to pause between tries.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<quint16>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// The program's client against curl, sending the same files to a local server.
bool measureUpload(const QString &files, const QString &root, QTextStream &out, double &ours, double &curl)
{
    const int port = freePort();
    QProcess server;
    // start returns before the server listens. Uploading needs the write permission given by -w,
    // and -d makes the caller's temporary folder the server's root.
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                  QStringLiteral("-p"), QString::number(port), QStringLiteral("-w"), QStringLiteral("-d"), root,
                  QStringLiteral("-u"), QStringLiteral("bench"), QStringLiteral("-P"), QStringLiteral("bench")});
    // Waits for at most 100 pauses of 50 ms, about 5 s, and stops at the first connection
    // accepted. The check after the loop decides, and on a failed start QProcess's destructor ends
    // the server.
    for (int i = 0; i < 100 && !accepts(port); ++i)
        QThread::msleep(50);
    if (!accepts(port)) {
        out << "the FTP server did not start\n";
        return false;
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);

    // The client runs inside the bench, so its time covers connecting, sending and disconnecting
    // but no process start, while curl below is timed as a whole process. Each round uses a new
    // client and so pays for its own connection.
    ours = best(3, [&] {
               QElapsedTimer timer;
               timer.start();
               Measure m;
               try {
                   FtpClient client;
                   client.configure(host, QStringLiteral("bench"), QStringLiteral("bench"));
                   client.connect();
                   FtpUpload::UploadFolder(client, files);
                   client.disconnect();
               } catch (...) {
                   // An exception is turned into a failed measure, so it cannot leave the function
                   // past the code that stops the server.
                   m.code = 1;
               }
               m.seconds = timer.nsecsElapsed() / 1e9;
               return m;
           }).seconds;

    QStringList names = QDir(files).entryList(QDir::Files);
    for (QString &name : names)
        name = QDir(files).filePath(name);
    // The login goes through a netrc file: no password on a command line, even a bench's.
    QTemporaryDir secrets;
    const QString netrc = secrets.filePath(QStringLiteral("bench.netrc"));
    QFile credentials(netrc);
    if (!credentials.open(QIODevice::WriteOnly))
        return false;
    // The host stands without its port, because netrc entries match by host name alone. The login
    // has to equal the one the server was started with.
    credentials.write("machine 127.0.0.1 login bench password bench\n");
    // Closing flushes the buffered text to disk before curl reads it.
    credentials.close();
    // The braces are curl's own list syntax: one process sends all the files. The slash ending the
    // address makes curl keep each file's local name.
    curl = best(3, [&] {
               return runOnce({QStringLiteral("curl"), QStringLiteral("-s"), QStringLiteral("--netrc-file"), netrc,
                               QStringLiteral("-T"),
                               QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}'),
                               QStringLiteral("ftp://%1/").arg(host)});
           }).seconds;
    server.terminate();
    server.waitForFinished(3000);
    // Only the seconds are kept from both measures, so failure is judged by them: 1e9 s is over 31
    // years, which no real upload takes.
    if (ours > 1e9 || curl > 1e9) {
        out << "an upload failed\n";
        return false;
    }
    return true;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kvizmara-cli");
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;

    // Both folders last until main returns; the upload at the end still reads the files generated
    // in the small one.
    QTemporaryDir small;
    QTemporaryDir large;
    Timings atN;
    Timings at2N;
    // The runs go in order, and a failure at n skips the longer run at 2n.
    if (!measure(cli, small.path(), n, atN, out) || !measure(cli, large.path(), 2 * n, at2N, out))
        return 1;

    auto s = [](double v) { return QString::number(v, 'f', 3) + QStringLiteral(" s"); };
    auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2); };
    for (const auto &[label, t] : {std::pair{n, atN}, std::pair{2 * n, at2N}}) {
        out << label << " motivations, document " << QString::number(t.documentBytes / 1048576.0, 'f', 1) << " MiB\n";
        out << "  generate: " << s(t.generate) << "  floor " << s(t.generateFloor) << "  ratio "
            << ratio(t.generate, t.generateFloor) << "\n";
        out << "  report:   " << s(t.report) << "  floor " << s(t.reportFloor) << "  ratio "
            << ratio(t.report, t.reportFloor) << "\n";
    }
    // The worse of the two counts: generate going from 2.0 to 4.2 s (2.1) and report from 1.0 to
    // 2.3 s (2.3) give 2.3. The growth of xsltproc is printed beside it for comparison.
    const double growth = std::max(at2N.generate / atN.generate, at2N.report / atN.report);
    out << "growth: generate " << ratio(at2N.generate, atN.generate) << ", report " << ratio(at2N.report, atN.report)
        << " (xsltproc: " << ratio(at2N.generateFloor, atN.generateFloor) << ", "
        << ratio(at2N.reportFloor, atN.reportFloor) << ")\n";

    QTemporaryDir root;
    double ours = 0;
    double curl = 0;
    if (!measureUpload(QDir(small.path()).filePath(QStringLiteral("generated")), root.path(), out, ours, curl))
        return 1;
    out << "upload: " << s(ours) << "  curl -T " << s(curl) << "  ratio " << ratio(ours, curl) << " (goal <= 1.5)\n";
    // The ratios to the floors are taken at n alone; the run at 2n enters this line only through
    // the growth.
    out << "ratio generate " << ratio(atN.generate, atN.generateFloor) << " report " << ratio(atN.report, atN.reportFloor)
        << " growth " << QString::number(growth, 'f', 2) << " (goal <= 1.2, <= 1.2, <= 2.2)\n";
    // A missed goal shows only in the printed figures; the exit code is 1 just when a step could
    // not be run or measured.
    return 0;
}
