#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server on 127.0.0.1 for the life of the object, on a port the system picked.
// Either pyftpdlib sharing a folder with one user, or a small server that logs anyone in and
// then breaks an upload in the middle, for the paths a healthy server never takes.
class FtpServer
{
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Fault {
        StallMidTransfer, // stops reading the data and never answers, keeping both lines open
        DropMidTransfer   // closes the data and the control line after the first bytes
    };

    FtpServer(const QString &root, const QString &user, const QString &password,
              Access access = Access::ReadWrite);
    explicit FtpServer(Fault fault);
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    // False when the server did not come up; failure() then says why.
    bool isRunning() const;
    QString failure() const { return m_failure; }

    quint16 port() const { return m_port; }
    // As the export settings hold it: "127.0.0.1:port".
    QString address() const;

    // What the server has logged so far (pyftpdlib logs each login and each command it ran).
    QString log() const;

    // Ends the server now (the destructor does the same).
    void stop();

    // A port on 127.0.0.1 nobody listens on.
    static quint16 closedPort();

private:
    void start(const QString &program, const QStringList &arguments, const QString &portMarker);

    QTemporaryDir m_logFolder;
    QString m_log;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_failure;
};
