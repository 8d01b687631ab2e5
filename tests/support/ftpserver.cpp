/*
 * Runs a Python FTP server as a child process and learns its port from its log. Each constructor
 * only assembles a command line and a pattern for the line that announces the port; start() does
 * the rest and blocks until the server accepts a connection or time runs out. The outcome is held
 * in m_port and m_failure, where port 0 means the server did not come up.
 */
#include "ftpserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Debian's interpreter: the one on PATH may be a build without Debian's modules.
const QString python = QStringLiteral("/usr/bin/python3");

// Port and address go in network byte order. Port 0 asks the system to choose one when the address
// is bound.
sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Tries one real connection and drops it at once, so the server sees a client that comes and
// leaves without a word.
bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

FtpServer::FtpServer(const QString &root, const QString &user, const QString &password, Access access)
{
    // The first -u belongs to Python and turns off output buffering, without which the port line
    // could sit unseen in a buffer; the later -u names the FTP user. Port 0 lets the system
    // choose.
    QStringList arguments{QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("pyftpdlib"),
                          QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"),
                          QStringLiteral("-d"), root, QStringLiteral("-u"), user, QStringLiteral("-P"), password};
    if (access == Access::ReadWrite)
        arguments << QStringLiteral("-w");
    start(python, arguments, QStringLiteral(R"(starting FTP server on 127\.0\.0\.1:(\d+))"));
}

FtpServer::FtpServer(const QString &root, const QString &user, const QString &password, Tls tls,
                     const QString &certificate, const QString &key)
{
    // The script takes its arguments by position: folder, user, password, TLS mode, then
    // certificate and key where the mode uses them.
    QStringList arguments{QStringLiteral("-u"), QStringLiteral(KV_FTP_SUPPORT_DIR "/tlsftpserver.py"), root, user,
                          password};
    switch (tls) {
    case Tls::NotOffered:
        arguments << QStringLiteral("none");
        break;
    case Tls::Offered:
        arguments << QStringLiteral("offered") << certificate << key;
        break;
    case Tls::Required:
        arguments << QStringLiteral("required") << certificate << key;
        break;
    }
    start(python, arguments, QStringLiteral(R"(starting FTP(?:\+SSL)? server on 127\.0\.0\.1:(\d+))"));
}

FtpServer::FtpServer(Fault fault)
{
    const QString mode = fault == Fault::StallMidTransfer ? QStringLiteral("stall") : QStringLiteral("drop");
    start(python,
          {QStringLiteral("-u"), QStringLiteral(KV_FTP_SUPPORT_DIR "/faultyftpserver.py"), mode},
          QStringLiteral(R"(listening on 127\.0\.0\.1:(\d+))"));
}

FtpServer::~FtpServer()
{
    stop();
}

void FtpServer::start(const QString &program, const QStringList &arguments, const QString &portMarker)
{
    // The log goes to a file: nobody reads a pipe while a test blocks in a transfer, and a full
    // pipe would stop the server.
    m_log = m_logFolder.filePath(QStringLiteral("server.log"));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_log);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_failure = m_process.errorString();
        return;
    }
    const QRegularExpression marker(portMarker);
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        const QRegularExpressionMatch match = marker.match(log());
        if (match.hasMatch()) {
            const quint16 port = static_cast<quint16>(match.captured(1).toUInt());
            // The line in the log alone is not enough. m_port is set only once a connection
            // succeeds, so a caller can connect as soon as the constructor returns; otherwise the
            // loop tries again after 50 ms.
            if (accepts(port)) {
                m_port = port;
                break;
            }
        }
        QThread::msleep(50);
    }
    if (m_port == 0) {
        // The log goes into the message because it holds the server's own error output too, the
        // two channels being merged.
        m_failure = QStringLiteral("the FTP server did not come up: ") + log();
        stop();
    }
}

QString FtpServer::log() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList FtpServer::received() const
{
    // pyftpdlib's lines read "127.0.0.1:port-[user] <- COMMAND"; the script adds
    // "127.0.0.1:port-[user] USER arrived over TLS".
    static const QRegularExpression line(QStringLiteral(R"(^\S+-\[[^\]]*\] (?:<- (.*)|((?:USER|PASS) arrived .*))$)"),
                                         QRegularExpression::MultilineOption);
    QStringList commands;
    QRegularExpressionMatchIterator it = line.globalMatch(log());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        commands << (match.hasCaptured(1) ? match.captured(1) : match.captured(2)).trimmed();
    }
    return commands;
}

bool FtpServer::isRunning() const
{
    return m_port != 0 && m_process.state() == QProcess::Running;
}

QString FtpServer::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

// Does nothing when the process has already ended, so a test may call it before the destructor
// does. The log file outlives the process and stays readable until the object goes.
void FtpServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

// Binds to port 0, asks which port the system gave, and releases it without ever listening. The
// port is not reserved afterwards, so use it soon.
quint16 FtpServer::closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
