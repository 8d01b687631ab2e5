#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the built kvizmara-cli as a person runs it: its exit code (-1 when it hung and was
// stopped, -2 when it crashed) and what it printed.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;

    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs the tool at that path (a copy of the one built, say) and waits for it.
inline CliRun runKvizmaraCliAt(const QString &executable, const QStringList &args,
                               const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(executable, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("timed out")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Runs the tool beside the tests (KV_BIN_DIR of the test executable) and waits for it.
inline CliRun runKvizmaraCli(const QStringList &args,
                             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                             int timeoutMs = 60000)
{
    return runKvizmaraCliAt(QStringLiteral(KV_BIN_DIR "/kvizmara-cli"), args, environment, timeoutMs);
}
