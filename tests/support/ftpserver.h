#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server on 127.0.0.1 for the life of the object, on a port the system picked.
// Either pyftpdlib sharing a folder with one user (with explicit TLS on offer or required if
// asked, logging every command), or a small server that logs anyone in and then breaks an upload
// in the middle, for the paths a healthy server never takes.
class FtpServer
{
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Tls {
        NotOffered, // answers AUTH TLS with a refusal
        Offered,    // takes AUTH TLS, and a login in clear too
        Required    // refuses USER, PASS and data connections until TLS is on
    };
    enum class Fault {
        StallMidTransfer, // stops reading the data and never answers, keeping both lines open
        DropMidTransfer   // closes the data and the control line after the first bytes
    };

    FtpServer(const QString &root, const QString &user, const QString &password,
              Access access = Access::ReadWrite);
    // Read and write access; the certificate and its key are PEM files.
    FtpServer(const QString &root, const QString &user, const QString &password, Tls tls,
              const QString &certificate = QString(), const QString &key = QString());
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
    // A server made with a Tls choice: the command lines it received, in order, the password
    // starred ("AUTH TLS", "USER name", "PASS ******"), each USER and PASS followed by a line
    // saying how it came: "USER arrived over TLS" or "… in clear".
    QStringList received() const;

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
