#include "core/publish/ftpclient.h"

#include "core/publish/certificatefingerprint.h"
#include "core/publish/ftpsecurityerror.h"
#include "core/store/databaseerror.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <cctype>
#include <exception>

namespace {

// libcurl wants its global set-up once per process, before the first handle.
void initialiseCurlOnce()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw OperationError(QString::fromUtf8(curl_easy_strerror(initialised)));
}

// The password is handed to libcurl apart from the URL, so nothing the server or libcurl says
// should hold it; should it turn up all the same, it is masked before anyone sees it.
QString masked(QString text, const QString &password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("*****"));
    return text;
}

// Names go to the server inside a command line of their own; a line break would start another
// command.
bool isCommandSafe(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return !name.isEmpty();
}

// A host name that could carry a user, a path or a query into the URL is refused rather than
// escaped: it cannot be a server's name.
bool isHostSafe(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
        if (QStringLiteral("/\\@?#%:[]").contains(c))
            return false;
    }
    return true;
}

long curlSslLevel(FtpEncryption encryption)
{
    switch (encryption) {
    case FtpEncryption::Require:
        return static_cast<long>(CURLUSESSL_ALL);
    case FtpEncryption::Off:
        return static_cast<long>(CURLUSESSL_NONE);
    case FtpEncryption::Try:
        break;
    }
    return static_cast<long>(CURLUSESSL_TRY);
}

// OpenSSL's verification results that an author can act on, in words. libcurl checks the host
// name itself and then leaves no result of OpenSSL's, only its own words.
QString verificationProblem(long result, const QString &library)
{
    if (library.contains(QLatin1String("target host name")))
        return QStringLiteral("сертификат выдан не на имя этого сервера");
    switch (result) {
    case 9: // X509_V_ERR_CERT_NOT_YET_VALID
        return QStringLiteral("срок действия сертификата ещё не начался");
    case 10: // X509_V_ERR_CERT_HAS_EXPIRED
        return QStringLiteral("срок действия сертификата истёк");
    case 18: // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
        return QStringLiteral("сертификат самоподписанный");
    case 19: // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
    case 2:  // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 20: // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21: // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        return QStringLiteral("сертификат выдан неизвестным центром сертификации");
    case 23: // X509_V_ERR_CERT_REVOKED
        return QStringLiteral("сертификат отозван");
    case 7: // X509_V_ERR_CERT_SIGNATURE_FAILURE
        return QStringLiteral("подпись сертификата неверна");
    default:
        return QString();
    }
}

QString refusedBeforeLogin()
{
    return QStringLiteral("Подключение прервано до отправки логина и пароля.");
}

// A pin no key has, so that the handshake ends right after the certificate came, before a
// single command is sent.
const char ImpossiblePin[] = "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

} // namespace

struct FtpClient::Session
{
    EventPump pump;
    CURL *curl = nullptr;

    QString server;
    QString login;
    QString password;
    std::chrono::seconds connectTimeout{30};
    std::chrono::seconds stallTimeout{60};
    FtpEncryption encryption = FtpEncryption::Try;
    QString trustedCertificate;
    QString authorities;
    // Set once a trusted certificate that does not verify was taken: its public key, which every
    // further handshake of the session must show, verification being off.
    QByteArray pinnedKey;
    // The next request only fetches the server's certificate and logs nothing in.
    bool fetchingCertificate = false;

    bool connected = false;
    // The server folder the client stands in: libcurl goes back to the login folder before each
    // request and walks to the folder of the URL, so the folder lives here, not on the server.
    bool absolute = false;
    QStringList folder;

    // Per request.
    QStringList replies;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_off_t lastMoved = -1;
    std::chrono::steady_clock::time_point lastMoveAt;
    bool stalled = false;
    bool readFailed = false;
    std::exception_ptr pumpFailure;

    ~Session() { dropHandle(); }

    void dropHandle()
    {
        if (curl)
            curl_easy_cleanup(curl);
        curl = nullptr;
    }

    void requireConnected() const
    {
        if (!connected || !curl)
            throw OperationError(QStringLiteral("Нет подключения к фтп серверу."));
    }

    QByteArray baseUrl() const
    {
        QString host = server.trimmed();
        int port = 21;
        const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            bool ok = false;
            port = host.mid(colon + 1).toInt(&ok);
            if (!ok || port < 1 || port > 65535)
                throw OperationError(QStringLiteral("Неверный адрес фтп сервера: ") + server);
            host.truncate(colon);
        }
        if (!isHostSafe(host))
            throw OperationError(QStringLiteral("Неверный адрес фтп сервера: ") + server);
        return QByteArray("ftp://") + host.toUtf8() + ':' + QByteArray::number(port) + '/';
    }

    static QByteArray folderPath(bool isAbsolute, const QStringList &parts)
    {
        // A leading "%2F" makes libcurl start from the server's root instead of the login
        // folder.
        QByteArray path = isAbsolute ? QByteArray("%2F") : QByteArray();
        for (const QString &part : parts)
            path += QUrl::toPercentEncoding(part) + '/';
        return path;
    }

    QString lastReply() const { return replies.isEmpty() ? QString() : replies.last(); }

    bool lastReplyIsRefusal() const
    {
        const QString reply = lastReply();
        return !reply.isEmpty() && (reply.at(0) == QLatin1Char('4') || reply.at(0) == QLatin1Char('5'));
    }

    // Why the last request failed: the server's own refusal when it gave one, libcurl's reason
    // otherwise.
    QString reason(CURLcode code) const
    {
        QString text;
        if (stalled)
            text = QStringLiteral("Обмен с фтп сервером прерван: нет данных %1 с.").arg(stallTimeout.count());
        else if (readFailed)
            text = QStringLiteral("Ошибка чтения файла.");
        else if (lastReplyIsRefusal())
            text = lastReply();
        else if (errorText[0] != '\0')
            text = QString::fromUtf8(errorText);
        else
            text = QString::fromUtf8(curl_easy_strerror(code));
        return masked(text, password);
    }

    static size_t onHeader(char *buffer, size_t size, size_t count, void *data)
    {
        auto *self = static_cast<Session *>(data);
        const size_t length = size * count;
        const QByteArray line = QByteArray(buffer, static_cast<qsizetype>(length)).trimmed();
        // Only the server's reply lines; nothing libcurl makes up for itself.
        if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line.at(0)))
            && std::isdigit(static_cast<unsigned char>(line.at(1)))
            && std::isdigit(static_cast<unsigned char>(line.at(2))))
            self->replies << QString::fromUtf8(line);
        return length;
    }

    static size_t onRead(char *buffer, size_t size, size_t count, void *data)
    {
        auto *source = static_cast<QFile *>(data);
        const qint64 read = source->read(buffer, static_cast<qint64>(size * count));
        if (read < 0)
            return CURL_READFUNC_ABORT;
        return static_cast<size_t>(read);
    }

    static int onProgress(void *data, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
    {
        auto *self = static_cast<Session *>(data);
        if (self->pump) {
            try {
                self->pump();
            } catch (...) {
                self->pumpFailure = std::current_exception();
                return 1;
            }
        }
        // libcurl's own speed check sleeps while it waits for the reply after a transfer; this
        // one also covers that wait.
        const auto now = std::chrono::steady_clock::now();
        const curl_off_t moved = downloaded + uploaded;
        if (moved != self->lastMoved) {
            self->lastMoved = moved;
            self->lastMoveAt = now;
        } else if (now - self->lastMoveAt >= self->stallTimeout) {
            self->stalled = true;
            return 1;
        }
        return 0;
    }

    // One request: a URL naming a folder (ends in "/"), or a file to store there. Quote commands
    // run before the walk to the folder, pre-quote commands after it.
    CURLcode run(const QByteArray &url, QFile *source = nullptr, curl_slist *quote = nullptr,
                 curl_slist *preQuote = nullptr)
    {
        if (!curl) {
            initialiseCurlOnce();
            curl = curl_easy_init();
            if (!curl)
                throw OperationError(QStringLiteral("Ошибка подключения к фтп серверу."));
        }
        // Options start afresh each time; the connection itself stays with the handle.
        curl_easy_reset(curl);
        const QByteArray user = login.toUtf8();
        const QByteArray secret = password.toUtf8();
        const QByteArray authorityFile = QFile::encodeName(authorities);
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        if (!fetchingCertificate) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.constData());
        }
        setSecurity(authorityFile);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(stallTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Session::onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Session::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (source) {
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Session::onRead);
            curl_easy_setopt(curl, CURLOPT_READDATA, source);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source->size()));
        } else {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        }
        if (quote)
            curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
        if (preQuote)
            curl_easy_setopt(curl, CURLOPT_PREQUOTE, preQuote);

        replies.clear();
        errorText[0] = '\0';
        lastMoved = -1;
        lastMoveAt = std::chrono::steady_clock::now();
        stalled = false;
        readFailed = false;
        pumpFailure = nullptr;

        const CURLcode code = curl_easy_perform(curl);
        if (source && source->error() != QFileDevice::NoError)
            readFailed = true;
        // The lists and the buffers above die with this call; libcurl must not keep them.
        curl_easy_setopt(curl, CURLOPT_QUOTE, static_cast<curl_slist *>(nullptr));
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, static_cast<curl_slist *>(nullptr));
        curl_easy_setopt(curl, CURLOPT_READDATA, static_cast<void *>(nullptr));
        if (pumpFailure)
            std::rethrow_exception(pumpFailure);
        return code;
    }

    // Encryption as asked. The certificate is verified (authority and host name) unless the
    // author's trusted certificate was taken, whose public key then stands in for verification;
    // fetching a certificate verifies nothing but ends at the impossible pin.
    void setSecurity(const QByteArray &authorityFile)
    {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, curlSslLevel(encryption));
        if (encryption == FtpEncryption::Off)
            return;
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        if (!authorityFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, authorityFile.constData());
        const bool pinned = fetchingCertificate || !pinnedKey.isEmpty();
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, pinned ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, pinned ? 0L : 2L);
        if (fetchingCertificate) {
            curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
            curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, ImpossiblePin);
        } else if (!pinnedKey.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pinnedKey.constData());
        }
    }

    // Why the certificate did not verify, read from the request that just failed.
    QString verificationFailure() const
    {
        long result = -1;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &result);
        const QString library = QString::fromUtf8(errorText[0] != '\0' ? errorText
                                                  : curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
        const QString problem = verificationProblem(result, library);
        return problem.isEmpty() ? library : problem + QStringLiteral(" (") + library + QLatin1Char(')');
    }

    // The server's certificate in DER, from a handshake that is ended before any command; empty
    // when the server showed none. The handle is dropped afterwards: the connection is no use.
    QByteArray fetchCertificate(const QByteArray &url)
    {
        dropHandle();
        fetchingCertificate = true;
        QByteArray der;
        try {
            run(url);
            curl_certinfo *info = nullptr;
            if (curl_easy_getinfo(curl, CURLINFO_CERTINFO, &info) == CURLE_OK && info && info->num_of_certs > 0) {
                for (curl_slist *field = info->certinfo[0]; field && der.isEmpty(); field = field->next) {
                    const QByteArray line(field->data);
                    if (line.startsWith("Cert:"))
                        der = CertificateFingerprint::derOfPem(line.mid(5));
                }
            }
        } catch (...) {
            fetchingCertificate = false;
            dropHandle();
            throw;
        }
        fetchingCertificate = false;
        dropHandle();
        return der;
    }

    // The first request of a session; a certificate that does not verify is taken only when it
    // is the trusted one. Throws FtpSecurityError for a session that cannot be made safe.
    CURLcode logIn(const QByteArray &url)
    {
        pinnedKey.clear();
        CURLcode code = run(url);
        if (code == CURLE_PEER_FAILED_VERIFICATION) {
            const QString why = verificationFailure();
            const QByteArray der = fetchCertificate(url);
            const QString fingerprint = der.isEmpty() ? QString() : CertificateFingerprint::of(der);
            const QByteArray pin = der.isEmpty() ? QByteArray() : CertificateFingerprint::publicKeyPin(der);
            if (fingerprint.isEmpty() || fingerprint != trustedCertificate || pin.isEmpty())
                throw FtpSecurityError(FtpSecurityError::Kind::CertificateRefused,
                                       QStringLiteral("Сертификат фтп сервера не прошёл проверку: ") + why
                                           + QStringLiteral(".\n") + refusedBeforeLogin(),
                                       why, fingerprint);
            pinnedKey = pin;
            code = run(url);
        }
        if (code == CURLE_SSL_PINNEDPUBKEYNOTMATCH)
            throw FtpSecurityError(FtpSecurityError::Kind::CertificateRefused,
                                   QStringLiteral("Фтп сервер сменил сертификат во время подключения.\n")
                                       + refusedBeforeLogin(),
                                   QStringLiteral("сертификат сменился во время подключения"));
        if (code == CURLE_USE_SSL_FAILED)
            throw FtpSecurityError(FtpSecurityError::Kind::EncryptionUnavailable,
                                   QStringLiteral("Фтп сервер не поддерживает шифрование (AUTH TLS), а в настройках "
                                                  "выбрано «Шифрование: всегда».\n")
                                       + refusedBeforeLogin());
        return code;
    }

    QByteArray urlOf(bool isAbsolute, const QStringList &parts) const
    {
        return baseUrl() + folderPath(isAbsolute, parts);
    }

    QByteArray currentUrl() const { return urlOf(absolute, folder); }

    // A command run in the current folder; throws with the server's reply when it is refused.
    void command(const QString &verb, const QString &name)
    {
        requireConnected();
        if (!isCommandSafe(name))
            throw OperationError(QStringLiteral("Недопустимое имя: ") + name);
        const QByteArray line = verb.toUtf8() + ' ' + name.toUtf8();
        curl_slist *list = curl_slist_append(nullptr, line.constData());
        CURLcode code = CURLE_OK;
        try {
            code = run(currentUrl(), nullptr, nullptr, list);
        } catch (...) {
            curl_slist_free_all(list);
            throw;
        }
        curl_slist_free_all(list);
        if (code != CURLE_OK)
            throw OperationError(reason(code));
    }
};

FtpClient::FtpClient(EventPump pump) : m_session(std::make_unique<Session>())
{
    m_session->pump = std::move(pump);
}

FtpClient::~FtpClient() = default;

void FtpClient::configure(const QString &server, const QString &login, const QString &password)
{
    m_session->server = server;
    m_session->login = login;
    m_session->password = password;
}

void FtpClient::setTimeouts(std::chrono::seconds connect, std::chrono::seconds stall)
{
    m_session->connectTimeout = connect;
    m_session->stallTimeout = stall;
}

void FtpClient::setEncryption(FtpEncryption encryption)
{
    m_session->encryption = encryption;
}

void FtpClient::setTrustedCertificate(const QString &fingerprint)
{
    m_session->trustedCertificate = fingerprint;
}

void FtpClient::setAuthorities(const QString &pemFile)
{
    m_session->authorities = pemFile;
}

void FtpClient::connect()
{
    Session &s = *m_session;
    s.connected = false;
    s.absolute = false;
    s.folder.clear();
    // A fresh handle: whatever an earlier session left open is not this login's.
    s.dropHandle();
    CURLcode code = CURLE_OK;
    try {
        code = s.logIn(s.currentUrl());
    } catch (...) {
        s.dropHandle();
        throw;
    }
    if (code != CURLE_OK) {
        const QString why = s.reason(code);
        s.dropHandle();
        throw OperationError(why);
    }
    s.connected = true;
}

bool FtpClient::connected() const
{
    return m_session->connected;
}

bool FtpClient::changeDir(const QString &path, QString &reply)
{
    Session &s = *m_session;
    s.requireConnected();
    reply.clear();

    CURLcode code = CURLE_OK;
    bool isAbsolute = s.absolute;
    QStringList parts = s.folder;
    if (path.trimmed().isEmpty()) {
        // No folder to walk to: the server is asked as it stands and answers for itself. A server
        // that takes a bare CWD goes to the login folder, so that is where libcurl is sent next.
        isAbsolute = false;
        parts.clear();
        curl_slist *list = curl_slist_append(nullptr, "CWD");
        try {
            code = s.run(s.urlOf(isAbsolute, parts), nullptr, list);
        } catch (...) {
            curl_slist_free_all(list);
            throw;
        }
        curl_slist_free_all(list);
    } else {
        if (path.startsWith(QLatin1Char('/'))) {
            isAbsolute = true;
            parts.clear();
        }
        for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part != QLatin1String("."))
                parts << part;
        }
        code = s.run(s.urlOf(isAbsolute, parts));
    }
    if (code != CURLE_OK) {
        reply = s.lastReplyIsRefusal() ? masked(s.lastReply(), s.password) : s.reason(code);
        return false;
    }
    s.absolute = isAbsolute;
    s.folder = parts;
    // The answer to the change itself; when libcurl already stood there it sent none.
    reply = s.lastReply();
    for (const QString &line : std::as_const(s.replies)) {
        if (line.startsWith(QLatin1String("250")))
            reply = line;
    }
    reply = masked(reply, s.password);
    return true;
}

void FtpClient::makeDir(const QString &name)
{
    m_session->command(QStringLiteral("MKD"), name);
}

void FtpClient::removeDir(const QString &name)
{
    m_session->command(QStringLiteral("RMD"), name);
}

void FtpClient::changeDirUp()
{
    Session &s = *m_session;
    s.requireConnected();
    QStringList parts = s.folder;
    if (!parts.isEmpty() && parts.last() != QLatin1String(".."))
        parts.removeLast();
    else if (!s.absolute)
        parts << QStringLiteral("..");
    const CURLcode code = s.run(s.urlOf(s.absolute, parts));
    if (code != CURLE_OK)
        throw OperationError(s.reason(code));
    s.folder = parts;
}

void FtpClient::put(const QString &localPath, const QString &remoteName)
{
    Session &s = *m_session;
    s.requireConnected();
    if (!isCommandSafe(remoteName))
        throw OperationError(QStringLiteral("Недопустимое имя: ") + remoteName);
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Невозможно открыть файл ") + localPath + QStringLiteral(": ")
                             + source.errorString());
    const CURLcode code = s.run(s.currentUrl() + QUrl::toPercentEncoding(remoteName), &source);
    if (code != CURLE_OK)
        throw OperationError(s.reason(code));
}

void FtpClient::disconnect()
{
    Session &s = *m_session;
    if (!s.curl) {
        s.connected = false;
        return;
    }
    CURLcode code = CURLE_OK;
    curl_slist *list = curl_slist_append(nullptr, "QUIT");
    try {
        code = s.run(s.currentUrl(), nullptr, list);
    } catch (...) {
        curl_slist_free_all(list);
        s.dropHandle();
        s.connected = false;
        throw;
    }
    curl_slist_free_all(list);
    // The server closes the line after its goodbye, so libcurl may well report the request as
    // failed afterwards; the goodbye is what counts.
    bool goodbye = false;
    for (const QString &line : std::as_const(s.replies))
        goodbye = goodbye || line.startsWith(QLatin1String("221"));
    const QString why = goodbye ? QString() : s.reason(code);
    s.dropHandle();
    s.connected = false;
    s.absolute = false;
    s.folder.clear();
    if (!goodbye)
        throw OperationError(why);
}
