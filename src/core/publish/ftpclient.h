#pragma once

#include "core/publish/ftpencryption.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// One FTP session with the runner's server, over libcurl: passive data connections, binary
// transfers, finite time-outs, so that no server, however broken, can hang the program. The
// password goes to libcurl alone and never into a message, a log or a URL. Explicit TLS ("AUTH
// TLS") is used whenever the server offers it, unless told otherwise, and the server's
// certificate is verified before the login is sent.
class FtpClient
{
public:
    // Called between and during transfers so that the windows keep repainting.
    using EventPump = std::function<void()>;

    explicit FtpClient(EventPump pump = {});
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // server is "host" (port 21) or "host:port".
    void configure(const QString &server, const QString &login, const QString &password);
    // Connecting gives up after connect; a transfer that moves less than a byte a second for
    // stall is aborted. Tests shorten both.
    void setTimeouts(std::chrono::seconds connect, std::chrono::seconds stall);
    // Try by default.
    void setEncryption(FtpEncryption encryption);
    // The fingerprint (CertificateFingerprint::of) of a certificate the author trusts though it
    // does not verify; empty: none. Only a certificate with exactly this fingerprint is taken, and
    // from then on every connection of the session must show its public key.
    void setTrustedCertificate(const QString &fingerprint);
    // A PEM file of the authorities certificates are verified against instead of the system's
    // (a site's own authority; tests).
    void setAuthorities(const QString &pemFile);

    // Connects and logs in. Throws OperationError saying why when that fails, FtpSecurityError
    // when the session could not be made as safe as asked before the login was sent; connected()
    // is then false.
    void connect();
    bool connected() const;

    // CWD to path (relative to the login folder, or absolute with a leading "/"). False when the
    // server refused; reply then holds the server's last reply line.
    bool changeDir(const QString &path, QString &reply);
    // These throw OperationError with the server's reply (or libcurl's reason) when they fail.
    void makeDir(const QString &name);
    void removeDir(const QString &name);
    void changeDirUp();
    // Stores the local file into the current server folder under remoteName, replacing a file of
    // that name.
    void put(const QString &localPath, const QString &remoteName);

    // Ends the session. Throws OperationError when the server does not take the QUIT cleanly; the
    // client is disconnected either way.
    void disconnect();

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};
