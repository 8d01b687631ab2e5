/*
 * Measures a command by forking a child that runs it while the parent waits. The wall clock starts
 * before the fork, so starting the process counts too; processor time and peak memory come from
 * the usage wait4 returns for that one child. best repeats a measurement through a callback and
 * merges the results.
 */
#include "benchprocess.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

Measure runOnce(const QStringList &argv, const QString &stdoutFile, const QString &stdinFile)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(QFile::encodeName(stdoutFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        const int err = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        if (!stdinFile.isEmpty()) {
            const int in = ::open(QFile::encodeName(stdinFile).constData(), O_RDONLY);
            ::dup2(in, 0);
        }
        // bytes keeps the encoded arguments alive while args points into them.
        std::vector<QByteArray> bytes;
        for (const QString &a : argv)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char *> args;
        for (QByteArray &b : bytes)
            args.push_back(b.data());
        // execvp needs the closing null. It returns only on failure, and the child then ends with
        // 127.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Measure m;
    m.seconds = timer.nsecsElapsed() / 1e9;
    m.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peakKiB = usage.ru_maxrss;
    // A child ended by a signal has no exit code; its -1 makes best stop as well.
    m.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

Measure best(int rounds, const std::function<Measure()> &once)
{
    Measure b;
    for (int i = 0; i < rounds; ++i) {
        const Measure m = once();
        if (m.code != 0)
            return m;
        b.seconds = std::min(b.seconds, m.seconds);
        b.cpuSeconds = std::min(b.cpuSeconds, m.cpuSeconds);
        // The peak takes the worst round, the times the best.
        b.peakKiB = std::max(b.peakKiB, m.peakKiB);
    }
    return b;
}
