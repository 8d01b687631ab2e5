#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

// Timing whole processes, the way a script would run them.
struct Measure
{
    double seconds = std::numeric_limits<double>::max();
    // User and system time of the process: on a machine shared with other work it moves far less
    // than the wall time.
    double cpuSeconds = std::numeric_limits<double>::max();
    long peakKiB = 0;
    int code = 0;
};

// Runs a command with its output sent to a file (or /dev/null), once; wall and processor time and
// peak RSS.
Measure runOnce(const QStringList &argv, const QString &stdoutFile = QStringLiteral("/dev/null"),
                const QString &stdinFile = QString());

// The fastest of rounds runs (wall and processor time each) and the largest peak; the first failing
// run's code stops it.
Measure best(int rounds, const std::function<Measure()> &once);
