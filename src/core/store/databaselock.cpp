#include "core/store/databaselock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// O_CLOEXEC: a program the editor starts (the browser of a report) must not inherit, and so
// keep, the lock.
int openLockFile(const QString &path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
}

}

DatabaseLock::DatabaseLock(const QString &databasePath)
    : m_path(pathOf(databasePath))
{
}

DatabaseLock::~DatabaseLock()
{
    // Closing the file lets go of the lock; the file stays, and blocks nobody without it.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DatabaseLock::pathOf(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

bool DatabaseLock::acquire()
{
    if (m_fd >= 0)
        return true;
    const int fd = openLockFile(m_path, O_RDWR | O_CREAT);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        // A lock without the id would name no process; the lock itself still holds.
    }
    m_fd = fd;
    return true;
}

std::optional<qint64> DatabaseLock::holder(const QString &databasePath)
{
    const int fd = openLockFile(pathOf(databasePath), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::optional<qint64> pid;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
            pid = read > 0 ? QByteArray(text, int(read)).trimmed().toLongLong() : 0;
        }
    } else {
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return pid;
}
