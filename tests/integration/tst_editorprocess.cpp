#include "testfolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Starts the real executable, from a copy in a scratch folder so that its database lands there.
class TestEditorProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsCreatesDatabaseAndRefusesSecondCopy();

private:
    QString installCopy(const TestFolder &folder) const;
    QProcessEnvironment environment() const;

    QTemporaryDir m_home;
};

void TestEditorProcess::initTestCase()
{
    QVERIFY(m_home.isValid());
}

QString TestEditorProcess::installCopy(const TestFolder &folder) const
{
    const QString target = folder.file(QStringLiteral("kvizmara"));
    if (!QFile::copy(QStringLiteral(KV_BIN_DIR "/kvizmara"), target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
    return target;
}

QProcessEnvironment TestEditorProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    return env;
}

namespace {
// Ends a started editor whatever way the test leaves.
struct KillOnExit
{
    QProcess &process;
    ~KillOnExit()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return condition();
}

// True while the process waits in its event loop for the person (the kernel has it in poll): an
// editor whose window is up, or a refused copy once it shows its message. A copy that was let
// through gets there only after it has made its database.
bool waitsInEventLoop(const QProcess &process)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(process.processId()));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}
}

void TestEditorProcess::startsCreatesDatabaseAndRefusesSecondCopy()
{
    TestFolder first, second;
    const QString exe = installCopy(first);
    const QString exe2 = installCopy(second);
    QVERIFY(!exe.isEmpty() && !exe2.isEmpty());

    QProcess editor, copy, again;
    KillOnExit k1{editor}, k2{copy}, k3{again};
    editor.setProcessEnvironment(environment());
    editor.start(exe, {});
    QVERIFY(editor.waitForStarted(10000));

    // The database is made while the main window is created, behind the splash.
    QVERIFY(waitFor([&] { return QFile::exists(first.databasePath()); }, 30000));
    QVERIFY(waitFor([&] { return QDir(first.file(QStringLiteral("export"))).exists(); }, 10000));
    QVERIFY(waitFor([&] { return waitsInEventLoop(editor); }, 30000));
    QCOMPARE(editor.state(), QProcess::Running);
    QCOMPARE(TestFolder::rows(first.databasePath(), "select count(*) from sqlite_master where type='table' and name <> 'sqlite_sequence'"),
             QStringList{"11"});

    // A second copy, from another folder, is refused before it touches anything.
    copy.setProcessEnvironment(environment());
    copy.start(exe2, {});
    QVERIFY(copy.waitForStarted(10000));
    QVERIFY(waitFor([&] { return waitsInEventLoop(copy); }, 30000));
    QCOMPARE(copy.state(), QProcess::Running);
    QVERIFY(!QFile::exists(second.databasePath()));
    QVERIFY(!QDir(second.file(QStringLiteral("export"))).exists());
    copy.kill();
    copy.waitForFinished(10000);

    editor.kill();
    QVERIFY(editor.waitForFinished(10000));

    // The killed editor let go of its name: the next start runs.
    again.setProcessEnvironment(environment());
    again.start(exe2, {});
    QVERIFY(again.waitForStarted(10000));
    QVERIFY(waitFor([&] { return QFile::exists(second.databasePath()); }, 30000));
    again.kill();
    again.waitForFinished(10000);
}

QTEST_GUILESS_MAIN(TestEditorProcess)
#include "tst_editorprocess.moc"
