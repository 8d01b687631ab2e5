#include "core/platform/apppaths.h"
#include "core/platform/jpegimage.h"
#include "core/platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

QString probePath()
{
    return QStringLiteral(KV_BIN_DIR "/singleinstance_probe");
}

// Starts a probe on the name and gives what it said: "first" or "refused".
QString startProbe(QProcess &probe, const QString &name)
{
    probe.start(probePath(), {name});
    if (!probe.waitForStarted(10000) || !probe.waitForReadyRead(10000))
        return QStringLiteral("no answer");
    return QString::fromLatin1(probe.readLine()).trimmed();
}

QByteArray splashBytes()
{
    QFile f(QStringLiteral(KV_SOURCE_DIR "/resources/splash.jpg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondProcessIsRefusedAndKillReleases();
    void distinctNamesDoNotInterfere();
    void decodesRealJpegTo24Bits();
    void refusesBrokenJpeg_data();
    void refusesBrokenJpeg();
    void dataFolderFollowsHowTheProgramRuns_data();
    void dataFolderFollowsHowTheProgramRuns();
    void userDataHomeFollowsTheEnvironment();

private:
    QTemporaryDir m_runtime;
};

void TestPlatform::initTestCase()
{
    // Keep the locks of this test away from a real editor running on the machine.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    QCOMPARE(SingleInstance::lockFolder(), m_runtime.path());
}

void TestPlatform::secondProcessIsRefusedAndKillReleases()
{
    const QString name = QStringLiteral("Квизмара");
    QProcess first, second, third;
    QCOMPARE(startProbe(first, name), QString("first"));
    QCOMPARE(startProbe(second, name), QString("refused"));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);

    // This process is refused too while the first probe lives.
    QVERIFY(!SingleInstance::CheckSingleInstance(name));

    // A crash releases the name: nothing is left behind that would block the next start.
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(startProbe(third, name), QString("first"));
    third.closeWriteChannel();
    QVERIFY(third.waitForFinished(10000));

    // And a normal end releases it as well.
    QVERIFY(SingleInstance::CheckSingleInstance(name));
}

void TestPlatform::distinctNamesDoNotInterfere()
{
    const QString a = QUuid::createUuid().toString(), b = QUuid::createUuid().toString() + QStringLiteral("/x");
    QProcess holder;
    QCOMPARE(startProbe(holder, a), QString("first"));
    QVERIFY(SingleInstance::CheckSingleInstance(b));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
}

void TestPlatform::decodesRealJpegTo24Bits()
{
    const QByteArray bytes = splashBytes();
    QVERIFY(!bytes.isEmpty());
    QString error;
    const RgbImage image = JpegImage::decode(bytes, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.width, 500);
    QCOMPARE(image.height, 299);
    QCOMPARE(image.pixels.size(), qsizetype(500 * 299 * 3));
}

void TestPlatform::refusesBrokenJpeg_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray real = splashBytes();
    QVERIFY(real.size() > 1000);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a jpeg") << QByteArray("GIF89a this is something else entirely");
    QTest::newRow("header only") << real.left(200);
    QByteArray corrupt = real;
    for (int i = 2; i < 600 && i < corrupt.size(); ++i)
        corrupt[i] = char(0xFF);
    QTest::newRow("mangled markers") << corrupt;
}

void TestPlatform::refusesBrokenJpeg()
{
    QFETCH(QByteArray, bytes);
    QString error;
    // Reaching the next line at all shows the library did not end the process.
    const RgbImage image = JpegImage::decode(bytes, &error);
    QVERIFY(image.isNull());
    QVERIFY(!error.isEmpty());
}

void TestPlatform::dataFolderFollowsHowTheProgramRuns_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("inUserData");
    // The build tree and a portable copy: bin alone, or bin beside an unrelated lib folder.
    QTest::newRow("build tree") << QString() << false << false;
    QTest::newRow("portable copy beside another lib") << QStringLiteral("lib/other") << false << false;
    // Installed: lib/kvizmara beside bin, whoever may write there (root may write everywhere).
    QTest::newRow("installed prefix") << QStringLiteral("lib/kvizmara") << false << true;
    QTest::newRow("read-only folder") << QString() << true << true;
}

void TestPlatform::dataFolderFollowsHowTheProgramRuns()
{
    QFETCH(QString, layout);
    QFETCH(bool, readOnly);
    QFETCH(bool, inUserData);
    if (readOnly && geteuid() == 0)
        QSKIP("root writes to every folder");
    QTemporaryDir root;
    QDir prefix(root.path());
    QVERIFY(prefix.mkpath(QStringLiteral("bin")));
    if (!layout.isEmpty())
        QVERIFY(prefix.mkpath(layout));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    if (readOnly)
        QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    const QString home = prefix.filePath(QStringLiteral("home/.local/share"));

    const QString chosen = AppPaths::dataFolderFor(bin, home);
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(chosen, inUserData ? home + QStringLiteral("/kvizmara") : bin);
    QCOMPARE(AppPaths::runsInstalled(bin), layout == QStringLiteral("lib/kvizmara"));
}

void TestPlatform::userDataHomeFollowsTheEnvironment()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QCOMPARE(AppPaths::userDataHome(), QDir::cleanPath(data.path()));
    // A relative value is not a place; the default under the home folder stands instead.
    qputenv("XDG_DATA_HOME", "relative/share");
    QCOMPARE(AppPaths::userDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    qputenv("XDG_DATA_HOME", saved);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
