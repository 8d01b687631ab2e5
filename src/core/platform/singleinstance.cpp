#include "core/platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace SingleInstance {

namespace {
// Held open for the life of the process; closing one would release its lock.
QList<int> heldLocks;
}

QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}

bool CheckSingleInstance(const QString &name)
{
    // A name is a title, not a path: keep separators out of the file name.
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QByteArray path = QFile::encodeName(lockFolder() + QLatin1Char('/') + fileName + QStringLiteral(".lock"));

    // O_CLOEXEC: a child process must not inherit, and so keep, the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = (errno == EWOULDBLOCK);
        ::close(fd);
        return !heldElsewhere;
    }
    heldLocks.append(fd);
    return true;
}

}
