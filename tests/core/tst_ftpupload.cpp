/*
 * Exercises the FTP client and the folder upload against a test server that shares a temporary
 * folder, so the result of a transfer can be read straight from disk. Session and TlsSession each
 * tie a scratch root, a server and a client together; START_SESSION checks the server and logs the
 * client in. What the client did is judged in three ways: by the files under the root, by the
 * server's own account of the commands it received, and by the error text that thrownBy() or
 * refusalOf() catches. Messages are also searched for the password. The last tests remove local
 * folder trees and use no server.
 */
#include "core/publish/certificatefingerprint.h"
#include "core/publish/ftpclient.h"
#include "core/publish/ftpsecurityerror.h"
#include "core/publish/ftpupload.h"
#include "core/store/databaseerror.h"

#include "ftpserver.h"
#include "scriptedprompts.h"
#include "testcertificates.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

// Lets the enums travel through the QVariant columns of the data tables. The macros must stand
// outside any namespace and before the first use of the types.
Q_DECLARE_METATYPE(FtpServer::Fault)
Q_DECLARE_METATYPE(FtpServer::Tls)
Q_DECLARE_METATYPE(FtpEncryption)
Q_DECLARE_METATYPE(TestCertificates::Kind)

using namespace std::chrono_literals;

namespace {

const QString user = QStringLiteral("publisher");
// Blanks and Cyrillic: it must reach the server whole and never come back in a message.
const QString password = QStringLiteral("Пароль 7 #s3cret");

// Creates missing parent folders and replaces a file that is already there. A failure here is
// recorded, but QVERIFY2 leaves only this helper, and the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Byte i is i * 7 + i / 4096, cut to 8 bits. The first part repeats every 256 bytes, and the
// second shifts it by one for each block of 4096: byte 0 is 0, byte 4096 is 1. A block that is
// lost or out of place within the same megabyte therefore changes the content.
QByteArray bigContent(qsizetype size)
{
    QByteArray content(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
    return content;
}

// What a folder holds: relative paths, folders ending in "/", files with their bytes.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    // A QMap keeps its keys sorted, so two trees compare equal whatever order the file system
    // lists them in.
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    // Hidden entries are asked for explicitly, and links to folders are not followed, since
    // FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = base.relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            // Folders get an entry of their own, so an empty folder, or one that shouldn't be
            // there, shows up in a comparison.
            tree.insert(relative + QLatin1Char('/'), QByteArray());
        } else {
            QFile file(it.filePath());
            file.open(QIODevice::ReadOnly);
            tree.insert(relative, file.readAll());
        }
    }
    return tree;
}

void verifyNoPassword(const QString &text)
{
    QVERIFY2(!text.contains(password), qPrintable(text));
    // The plain Latin part is searched for separately, so that it is still found where the
    // Cyrillic around it has been encoded or garbled.
    QVERIFY2(!text.contains(QStringLiteral("s3cret")), qPrintable(text));
}

// A server sharing its own scratch root, and a client logged in to it.
struct Session
{
    // The order of the members matters. The server needs the path of root when it is built, and on
    // destruction the client goes first, then the server, and the folder last. The counter stands
    // before the client whose callback raises it.
    QTemporaryDir root;
    FtpServer server;
    int pumped = 0;
    FtpClient client;

    explicit Session(FtpServer::Access access = FtpServer::Access::ReadWrite)
        : server(root.path(), user, password, access), client([this] { ++pumped; })
    {
        // Nothing is connected here; the tests call connect() themselves, usually through
        // START_SESSION, so they can change the settings or prepare the server's folder first.
        client.configure(server.address(), user, password);
        client.setTimeouts(10s, 10s);
    }
    // Gives the path on the local disk behind a name on the server, for preparing or checking
    // files without going through FTP.
    QString onServer(const QString &relative) const { return root.filePath(relative); }
};

// A macro and not a function, because QVERIFY2 and QFAIL return from the function they stand in:
// here that ends the test itself, while in a helper the test would carry on without a session.
#define START_SESSION(session)                                                                     \
    QVERIFY2((session).server.isRunning(), qPrintable((session).server.failure()));                \
    try {                                                                                          \
        (session).client.connect();                                                                \
    } catch (const OperationError &e) {                                                            \
        QFAIL(qPrintable(e.text()));                                                               \
    }

// A server with TLS as asked, showing the certificate of kind, and a client that verifies
// certificates against the test's own authority.
struct TlsSession
{
    // Kept in the same order as in Session, for the same reasons. There is no event callback here.
    QTemporaryDir root;
    FtpServer server;
    FtpClient client;

    TlsSession(FtpServer::Tls tls, FtpEncryption encryption, const TestCertificates &certificates,
               TestCertificates::Kind kind = TestCertificates::Kind::Signed)
        : server(root.path(), user, password, tls, certificates.certificate(kind), certificates.key(kind))
    {
        client.configure(server.address(), user, password);
        client.setTimeouts(10s, 10s);
        client.setEncryption(encryption);
        client.setAuthorities(certificates.authority());
    }
};

// The refusal connect() threw; nothing when it threw none or another error.
std::optional<FtpSecurityError> refusalOf(FtpClient &client)
{
    // The handler for the refusal stands first, since handlers are tried in order. The error is
    // copied into the result and so outlives the exception.
    try {
        client.connect();
    } catch (const FtpSecurityError &e) {
        return e;
    } catch (const OperationError &) {
    }
    return std::nullopt;
}

// What a publication leaves: files, one subfolder, bytes that a text mode would change.
QMap<QString, QByteArray> writeSmallPublication(const QString &folder)
{
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // 16 is the 15 bytes written out plus the literal's own closing zero.
    const QByteArray binary("a\r\nb\nzero\0byte\xff", 16);
    writeFile(folder + QStringLiteral("/Classes.php"), "<?php echo 1; ?>");
    writeFile(folder + QStringLiteral("/data.bin"), binary);
    writeFile(folder + QStringLiteral("/images/logo.png"), binary + binary);
    // The same content in the form treeOf() gives, with the folder as an entry of its own, so that
    // it can be compared with the server's root directly.
    return {{QStringLiteral("Classes.php"), "<?php echo 1; ?>"},
            {QStringLiteral("data.bin"), binary},
            {QStringLiteral("images/"), QByteArray()},
            {QStringLiteral("images/logo.png"), binary + binary}};
}

// An empty result means that nothing was thrown. An error without text is therefore replaced by a
// fixed phrase, or callers would take it for success. Exceptions of other types pass through.
QString thrownBy(const std::function<void()> &action)
{
    try {
        action();
    } catch (const OperationError &e) {
        return e.text().isEmpty() ? QStringLiteral("(empty message)") : e.text();
    }
    return QString();
}

} // namespace

class TestFtpUpload : public QObject
{
    Q_OBJECT

private slots:
    void uploadFolderLandsExactly();
    void uploadFolderIntoExistingSubfolder_data();
    void uploadFolderIntoExistingSubfolder();
    void uploadFolderStopsAtFirstError();

    void changeDirRefusedKeepsLoginFolder_data();
    void changeDirRefusedKeepsLoginFolder();
    void changeDirReachesFolder_data();
    void changeDirReachesFolder();

    void folderCommandsRunInClientFolder();

    void connectFails_data();
    void connectFails();
    void readOnlyUserCannotStore();
    void brokenServerEndsTransfer_data();
    void brokenServerEndsTransfer();
    void eventPumpRunsDuringTransfer();
    void disconnect();

    // Qt Test runs this slot before the others wherever it is declared, so the certificates exist
    // when the data functions ask for them.
    void initTestCase();
    void encryptionAsChosen_data();
    void encryptionAsChosen();
    void requiredEncryptionRefusesAPlainServerBeforeTheLogin();
    void unverifiedCertificateIsRefusedWithItsReason_data();
    void unverifiedCertificateIsRefusedWithItsReason();
    void trustedCertificateIsTakenOnlyWhenItIsExactlyThatOne_data();
    void trustedCertificateIsTakenOnlyWhenItIsExactlyThatOne();
    void fingerprintAsTyped_data();
    void fingerprintAsTyped();

    void deleteFolderTreeRemovesEverything();
    void deleteFolderTreeNamesWhatItCannotRemove();

private:
    // Made once and shared by the TLS tests; a test only picks the kind of certificate its server
    // shows.
    std::unique_ptr<TestCertificates> m_certificates;
};

void TestFtpUpload::initTestCase()
{
    m_certificates = std::make_unique<TestCertificates>();
    QVERIFY2(m_certificates->isReady(), qPrintable(m_certificates->failure()));
}

void TestFtpUpload::encryptionAsChosen_data()
{
    QTest::addColumn<FtpServer::Tls>("tls");
    QTest::addColumn<FtpEncryption>("encryption");
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("try, offered") << FtpServer::Tls::Offered << FtpEncryption::Try << true;
    QTest::newRow("try, required by the server") << FtpServer::Tls::Required << FtpEncryption::Try << true;
    // The only row in which a client willing to encrypt ends up in clear. Requiring encryption
    // from such a server must fail, so that pair has a test of its own.
    QTest::newRow("try, not offered") << FtpServer::Tls::NotOffered << FtpEncryption::Try << false;
    QTest::newRow("require, offered") << FtpServer::Tls::Offered << FtpEncryption::Require << true;
    QTest::newRow("require, required by the server") << FtpServer::Tls::Required << FtpEncryption::Require << true;
    QTest::newRow("off, offered") << FtpServer::Tls::Offered << FtpEncryption::Off << false;
}

void TestFtpUpload::encryptionAsChosen()
{
    QFETCH(FtpServer::Tls, tls);
    QFETCH(FtpEncryption, encryption);
    QFETCH(bool, encrypted);
    TlsSession session(tls, encryption, *m_certificates);
    START_SESSION(session);
    QTemporaryDir local;
    const QMap<QString, QByteArray> expected = writeSmallPublication(local.path());
    FtpUpload::UploadFolder(session.client, local.path());
    session.client.disconnect();
    QCOMPARE(treeOf(session.root.path()), expected);

    // The server's own account: the login came after the handshake, and the data went over
    // protected connections, or everything in clear without a word of TLS.
    const QStringList received = session.server.received();
    // A position in the list of received commands, or -1 if the command never came. Comparing
    // positions shows which came first.
    const qsizetype auth = received.indexOf(QStringLiteral("AUTH TLS"));
    const qsizetype login = received.indexOf(QStringLiteral("USER ") + user);
    QVERIFY2(login >= 0, qPrintable(received.join(QLatin1Char('\n'))));
    const QString how = encrypted ? QStringLiteral("over TLS") : QStringLiteral("in clear");
    // The filter must leave exactly two lines, USER and then PASS, each telling how it arrived. A
    // second login, or a login that was first tried in clear, would add lines and fail.
    QCOMPARE(received.filter(QStringLiteral(" arrived ")),
             QStringList({QStringLiteral("USER arrived ") + how, QStringLiteral("PASS arrived ") + how}));
    if (encrypted) {
        QVERIFY2(auth >= 0 && auth < login, qPrintable(received.join(QLatin1Char('\n'))));
        // PROT P asks for protected data connections; without it only the control connection would
        // be encrypted and the files would go in clear.
        QVERIFY(received.contains(QStringLiteral("PROT P")));
    } else if (encryption == FtpEncryption::Off) {
        // Only a client set to Off must not mention AUTH at all. In the row where the server
        // offers no TLS, neither branch applies, so an attempt that was turned down is allowed.
        QVERIFY2(received.filter(QStringLiteral("AUTH")).isEmpty(), qPrintable(received.join(QLatin1Char('\n'))));
    }
    verifyNoPassword(session.server.log());
}

void TestFtpUpload::requiredEncryptionRefusesAPlainServerBeforeTheLogin()
{
    TlsSession session(FtpServer::Tls::NotOffered, FtpEncryption::Require, *m_certificates);
    // START_SESSION can't be used here, as it treats an error from connect() as a failed test.
    QVERIFY2(session.server.isRunning(), qPrintable(session.server.failure()));
    const std::optional<FtpSecurityError> refusal = refusalOf(session.client);
    // This check must come before the refusal is used: the optional is empty if connect()
    // succeeded or failed in some other way.
    QVERIFY2(refusal, "a server without TLS was taken though encryption was required");
    QCOMPARE(refusal->kind(), FtpSecurityError::Kind::EncryptionUnavailable);
    QVERIFY2(refusal->text().contains(QStringLiteral("не поддерживает шифрование"))
                 && refusal->text().contains(QStringLiteral("«Шифрование: всегда»"))
                 && refusal->text().contains(QStringLiteral("до отправки логина и пароля")),
             qPrintable(refusal->text()));
    verifyNoPassword(refusal->text());
    QVERIFY(!session.client.connected());

    const QStringList received = session.server.received();
    QVERIFY2(received.contains(QStringLiteral("AUTH TLS")), qPrintable(received.join(QLatin1Char('\n'))));
    // The client did ask for TLS, as checked above, but no line may begin with USER or PASS, so
    // neither part of the login was sent.
    QVERIFY2(received.filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty(),
             qPrintable(received.join(QLatin1Char('\n'))));
}

void TestFtpUpload::unverifiedCertificateIsRefusedWithItsReason_data()
{
    QTest::addColumn<TestCertificates::Kind>("kind");
    QTest::addColumn<bool>("ownAuthority");
    QTest::addColumn<QString>("reason");
    QTest::newRow("self-signed") << TestCertificates::Kind::SelfSigned << true
                                 << QStringLiteral("сертификат самоподписанный");
    // The certificate itself is a properly signed one; what makes it unknown is that the test
    // takes the authority away from the client.
    QTest::newRow("unknown authority") << TestCertificates::Kind::Signed << false
                                       << QStringLiteral("сертификат выдан неизвестным центром сертификации");
    QTest::newRow("another host's") << TestCertificates::Kind::SignedForAnotherName << true
                                    << QStringLiteral("сертификат выдан не на имя этого сервера");
}

void TestFtpUpload::unverifiedCertificateIsRefusedWithItsReason()
{
    QFETCH(TestCertificates::Kind, kind);
    QFETCH(bool, ownAuthority);
    QFETCH(QString, reason);
    // Both settings must refuse. Under Try a server without TLS is accepted in clear, but a
    // certificate that fails its check must not lead to that same fallback.
    for (const FtpEncryption encryption : {FtpEncryption::Try, FtpEncryption::Require}) {
        TlsSession session(FtpServer::Tls::Offered, encryption, *m_certificates, kind);
        QVERIFY2(session.server.isRunning(), qPrintable(session.server.failure()));
        if (!ownAuthority)
            session.client.setAuthorities(QString());
        // Trusting some other certificate changes nothing.
        session.client.setTrustedCertificate(m_certificates->fingerprint(TestCertificates::Kind::OtherSelfSigned));

        const std::optional<FtpSecurityError> refusal = refusalOf(session.client);
        QVERIFY2(refusal, "a certificate that does not verify was taken");
        QCOMPARE(refusal->kind(), FtpSecurityError::Kind::CertificateRefused);
        // Only the beginning is compared, so the reason may carry further detail after these
        // words.
        QVERIFY2(refusal->reason().startsWith(reason), qPrintable(refusal->reason()));
        QVERIFY2(refusal->text().startsWith(QStringLiteral("Сертификат фтп сервера не прошёл проверку: ") + reason),
                 qPrintable(refusal->text()));
        QVERIFY2(refusal->text().contains(QStringLiteral("до отправки логина и пароля")), qPrintable(refusal->text()));
        // The fingerprint is for the question only, never in the message.
        QCOMPARE(refusal->fingerprint(), m_certificates->fingerprint(kind));
        // Looks for the first 8 characters only, which catches a shortened fingerprint as well as
        // a full one.
        QVERIFY2(!refusal->text().contains(refusal->fingerprint().left(8)), qPrintable(refusal->text()));
        verifyNoPassword(refusal->text());
        QVERIFY(!session.client.connected());

        // The handshake failed, so nothing of the login ever went to the server.
        const QStringList received = session.server.received();
        QVERIFY2(received.contains(QStringLiteral("AUTH TLS")), qPrintable(received.join(QLatin1Char('\n'))));
        QVERIFY2(received.filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty(),
                 qPrintable(received.join(QLatin1Char('\n'))));
    }
}

void TestFtpUpload::trustedCertificateIsTakenOnlyWhenItIsExactlyThatOne_data()
{
    QTest::addColumn<FtpServer::Tls>("tls");
    QTest::addColumn<FtpEncryption>("encryption");
    QTest::newRow("try") << FtpServer::Tls::Offered << FtpEncryption::Try;
    QTest::newRow("require, required by the server") << FtpServer::Tls::Required << FtpEncryption::Require;
}

void TestFtpUpload::trustedCertificateIsTakenOnlyWhenItIsExactlyThatOne()
{
    QFETCH(FtpServer::Tls, tls);
    QFETCH(FtpEncryption, encryption);
    const QString fingerprint = m_certificates->fingerprint(TestCertificates::Kind::SelfSigned);
    // The certificate is self-signed, so the authority given to the client can't vouch for it; the
    // fingerprint is the only thing that can let it through.
    TlsSession session(tls, encryption, *m_certificates, TestCertificates::Kind::SelfSigned);
    QVERIFY2(session.server.isRunning(), qPrintable(session.server.failure()));

    // One digit off is another certificate.
    QString nearly = fingerprint;
    // Replaces the last digit by 0, or by 1 if it is already 0. The result always differs and is
    // still a well-formed fingerprint, so it is refused for not matching and not for its form.
    nearly[nearly.size() - 1] = nearly.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
    session.client.setTrustedCertificate(nearly);
    const std::optional<FtpSecurityError> refusal = refusalOf(session.client);
    QVERIFY2(refusal, "a certificate was taken for a fingerprint it does not have");
    // The refusal reports the fingerprint of the certificate the server showed, not the one the
    // client was told to trust.
    QCOMPARE(refusal->fingerprint(), fingerprint);
    QVERIFY(session.server.received().filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty());

    // The same client tries again after the refusal, so a failed handshake must leave it able to
    // connect.
    session.client.setTrustedCertificate(fingerprint);
    START_SESSION(session);
    QTemporaryDir local;
    const QMap<QString, QByteArray> expected = writeSmallPublication(local.path());
    FtpUpload::UploadFolder(session.client, local.path());
    session.client.disconnect();
    QCOMPARE(treeOf(session.root.path()), expected);
    const QStringList received = session.server.received();
    // The server's account covers both attempts. Exactly two lines mean that the login arrived
    // once, on the second attempt, and over TLS.
    QCOMPARE(received.filter(QStringLiteral(" arrived ")),
             QStringList({QStringLiteral("USER arrived over TLS"), QStringLiteral("PASS arrived over TLS")}));
    QVERIFY(received.contains(QStringLiteral("PROT P")));
}

void TestFtpUpload::fingerprintAsTyped_data()
{
    // Taken from the real certificate, so the rows check that what a person types ends up in the
    // form the client compares with.
    const QString canonical = m_certificates->fingerprint(TestCertificates::Kind::SelfSigned);
    QString bare = canonical;
    bare.remove(QLatin1Char(':'));
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as openssl prints it") << QStringLiteral("sha256 Fingerprint=") + canonical << canonical;
    QTest::newRow("colons") << canonical << canonical;
    QTest::newRow("bare lower case, blanks around") << QStringLiteral("  ") + bare.toLower() + QStringLiteral("\n")
                                                    << canonical;
    // A SHA-256 digest has 64 hex digits. This row has 63; the next has 64 characters of which the
    // last is no digit.
    QTest::newRow("one digit short") << bare.left(63) << QString();
    QTest::newRow("a letter that is no hex digit") << bare.left(63) + QLatin1Char('g') << QString();
    QTest::newRow("SHA-1 length") << bare.left(40) << QString();
}

void TestFtpUpload::fingerprintAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // normalised() returns no value for text it can't accept. value_or() turns that into the empty
    // string which the rows for bad input expect.
    QCOMPARE(CertificateFingerprint::normalised(typed).value_or(QString()), expected);
}

void TestFtpUpload::uploadFolderLandsExactly()
{
    Session session;
    START_SESSION(session);

    QTemporaryDir local;
    // 23 is the length of the 22 bytes written out plus the closing zero of the literal. The line
    // ends, the zero and the two high bytes would not survive a text transfer or handling as a C
    // string.
    const QByteArray binary("line\r\nnext\nzero\0byte\x80\xff", 23);
    writeFile(local.filePath(QStringLiteral("Classes.php")), "<?php echo 1; ?>");
    writeFile(local.filePath(QStringLiteral("with blank #1.bin")), binary);
    writeFile(local.filePath(QStringLiteral("тест.txt")), QStringLiteral("текст").toUtf8());
    // This name and the next differ only in case, so the scratch folder must be on a file system
    // that tells them apart. Only the one in lower case is left out of the upload.
    writeFile(local.filePath(QStringLiteral("notes.xml")), "<not-sent/>");
    writeFile(local.filePath(QStringLiteral("notes.XML")), "<sent/>");
    writeFile(local.filePath(QStringLiteral(".hidden")), "h");
    writeFile(local.filePath(QStringLiteral("images/logo.png")), binary + binary);
    writeFile(local.filePath(QStringLiteral("images/input.xml")), "<not-sent/>");
    writeFile(local.filePath(QStringLiteral("images/deeper/far.txt")), "not walked");

    FtpUpload::UploadFolder(session.client, local.path());

    // Of the nine local files three stay behind: the two ending in .xml, at the top and inside
    // images, and the one in images/deeper. That folder isn't created either, since the upload
    // goes only one level down.
    const QMap<QString, QByteArray> expected{
        {QStringLiteral("Classes.php"), "<?php echo 1; ?>"},
        {QStringLiteral("with blank #1.bin"), binary},
        {QStringLiteral("тест.txt"), QStringLiteral("текст").toUtf8()},
        {QStringLiteral("notes.XML"), "<sent/>"},
        {QStringLiteral(".hidden"), "h"},
        {QStringLiteral("images/"), QByteArray()},
        {QStringLiteral("images/logo.png"), binary + binary},
    };
    // Must come before the extra store below, which adds a file to the root.
    QCOMPARE(treeOf(session.root.path()), expected);
    // The whole folder went over the one control connection the client logged in on.
    QCOMPARE(session.server.log().count(QStringLiteral("logged in.")), 1);
    // The client is back in the folder it started from.
    session.client.put(local.filePath(QStringLiteral("notes.xml")), QStringLiteral("after.xml"));
    // put() sends notes.xml without objection, so leaving out .xml files is a rule of
    // UploadFolder() and not of the client.
    QVERIFY(QFile::exists(session.onServer(QStringLiteral("after.xml"))));
}

void TestFtpUpload::uploadFolderIntoExistingSubfolder_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::newRow("empty on the server") << false;
    QTest::newRow("with files on the server") << true;
}

void TestFtpUpload::uploadFolderIntoExistingSubfolder()
{
    QFETCH(bool, withFiles);
    Session session;
    // The folder is made directly on disk before the login, so the upload meets an images folder
    // that it did not create and must not fail over it.
    QDir(session.root.path()).mkdir(QStringLiteral("images"));
    if (withFiles) {
        writeFile(session.onServer(QStringLiteral("images/old.png")), "old");
        // Has the same name as a file to be sent but is longer than the new one, so a store that
        // overwrote without truncating would leave old bytes at the end.
        writeFile(session.onServer(QStringLiteral("images/logo.png")), "previous logo");
    }
    START_SESSION(session);

    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("images/logo.png")), "new logo");
    writeFile(local.filePath(QStringLiteral("images/more.png")), "more");
    FtpUpload::UploadFolder(session.client, local.path());

    QMap<QString, QByteArray> expected{
        {QStringLiteral("images/"), QByteArray()},
        {QStringLiteral("images/logo.png"), "new logo"},
        {QStringLiteral("images/more.png"), "more"},
    };
    // The upload replaces files of the same name and leaves the others alone: old.png is still
    // there afterwards.
    if (withFiles)
        expected.insert(QStringLiteral("images/old.png"), "old");
    QCOMPARE(treeOf(session.root.path()), expected);
}

void TestFtpUpload::uploadFolderStopsAtFirstError()
{
    Session session(FtpServer::Access::ReadOnly);
    START_SESSION(session);
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("a.txt")), "a");
    writeFile(local.filePath(QStringLiteral("b.txt")), "b");

    // The server's refusal of a store must leave UploadFolder() as an exception that begins with
    // the reply code, not be swallowed so that the upload seems to have succeeded.
    const QString message = thrownBy([&] { FtpUpload::UploadFolder(session.client, local.path()); });
    QVERIFY2(message.startsWith(QStringLiteral("550")), qPrintable(message));
    verifyNoPassword(message);
    QVERIFY(treeOf(session.root.path()).isEmpty());
}

void TestFtpUpload::changeDirRefusedKeepsLoginFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << QStringLiteral("no such folder");
    // The first part of this path exists and only the second does not. A client that moved one
    // step at a time could be left standing in "real".
    QTest::newRow("missing below a real one") << QStringLiteral("real/missing");
    QTest::newRow("a file, not a folder") << QStringLiteral("real/file.txt");
    QTest::newRow("missing absolute") << QStringLiteral("/missing");
}

void TestFtpUpload::changeDirRefusedKeepsLoginFolder()
{
    QFETCH(QString, path);
    Session session;
    writeFile(session.onServer(QStringLiteral("real/file.txt")), "x");
    START_SESSION(session);

    // Starts with a text that no server sends, so a changeDir() that failed to fill in the reply
    // would be noticed.
    QString reply = QStringLiteral("stale");
    // A refused folder is reported by the return value and the reply, not by an exception; a
    // client that isn't connected throws instead, as connectFails() shows.
    QVERIFY(!session.client.changeDir(path, reply));
    // The server's own words, not a stand-in.
    QVERIFY2(reply.startsWith(QStringLiteral("550 ")) && reply.size() > 4, qPrintable(reply));
    verifyNoPassword(reply);

    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("index.php")), "landed");
    // The only sure sign of where the client stands is where a file lands: it must be the login
    // folder, not "real".
    session.client.put(local.filePath(QStringLiteral("index.php")), QStringLiteral("index.php"));
    QCOMPARE(treeOf(session.root.path()).value(QStringLiteral("index.php")), QByteArray("landed"));
}

void TestFtpUpload::changeDirReachesFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("relative") << QStringLiteral("www/tests") << QStringLiteral("www/tests");
    QTest::newRow("relative, trailing slash") << QStringLiteral("www/tests/") << QStringLiteral("www/tests");
    QTest::newRow("absolute") << QStringLiteral("/www/tests") << QStringLiteral("www/tests");
    // The characters # and % have a meaning in URLs. They must reach the server as they are: "%20"
    // stays three characters and doesn't become a blank.
    QTest::newRow("Cyrillic, blanks, # and %") << QStringLiteral("Мои тесты/№ 1 #%20 100%")
                                               << QStringLiteral("Мои тесты/№ 1 #%20 100%");
    QTest::newRow("absolute Cyrillic") << QStringLiteral("/Мои тесты") << QStringLiteral("Мои тесты");
}

void TestFtpUpload::changeDirReachesFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    Session session;
    // Made on disk beforehand, because changeDir() is expected to enter folders, not to create
    // them.
    QDir(session.root.path()).mkpath(folder);
    START_SESSION(session);

    QString reply;
    QVERIFY2(session.client.changeDir(path, reply), qPrintable(reply));
    // The reply is filled in on success as well, with the server's 250 line.
    QVERIFY2(reply.startsWith(QStringLiteral("250")), qPrintable(reply));

    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("a.php")), "a");
    // The same demand on file names: "%41" must not turn into the letter A, nor may # or ? cut the
    // name short.
    const QString awkward = QStringLiteral("файл #1 %41 & ?.txt");
    session.client.put(local.filePath(QStringLiteral("a.php")), awkward);
    QCOMPARE(treeOf(session.onServer(folder)).value(awkward), QByteArray("a"));

    // One step up is the folder's parent; a second store there proves it.
    session.client.changeDirUp();
    session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("up.php"));
    // For "www/tests" the parent is www, while for the single folder of the last row it is the
    // root itself.
    const QString parent = QFileInfo(session.onServer(folder)).absolutePath();
    QVERIFY(QFile::exists(parent + QStringLiteral("/up.php")));

    // A relative path goes on from where the client stands.
    const QString last = folder.section(QLatin1Char('/'), -1);
    // Uses the last part of the path alone, "tests" for "www/tests". It can only be found if the
    // client really stands in the parent.
    QVERIFY2(session.client.changeDir(last, reply), qPrintable(reply));
    session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("again.php"));
    QVERIFY(QFile::exists(session.onServer(folder + QStringLiteral("/again.php"))));

    // An absolute path starts from the root whatever folder the client stands in.
    QVERIFY2(session.client.changeDir(QLatin1Char('/') + folder, reply), qPrintable(reply));
    session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("absolute.php"));
    QVERIFY(QFile::exists(session.onServer(folder + QStringLiteral("/absolute.php"))));

    // This server takes a bare CWD as the way back to the login folder.
    QVERIFY2(session.client.changeDir(QString(), reply), qPrintable(reply));
    session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("home.php"));
    QVERIFY(QFile::exists(session.onServer(QStringLiteral("home.php"))));
}

void TestFtpUpload::folderCommandsRunInClientFolder()
{
    Session session;
    QDir(session.root.path()).mkdir(QStringLiteral("www"));
    START_SESSION(session);
    QString reply;
    QVERIFY2(session.client.changeDir(QStringLiteral("www"), reply), qPrintable(reply));
    // A refused change leaves the server line elsewhere; the commands still go where the client
    // stands.
    QVERIFY(!session.client.changeDir(QStringLiteral("missing"), reply));

    const QString name = QStringLiteral("новая папка #1 %20");
    session.client.makeDir(name);
    // Shows that the folder was made inside www and nowhere else, although the last changeDir()
    // was refused.
    QCOMPARE(treeOf(session.root.path()).keys(), QStringList({QStringLiteral("www/"), QStringLiteral("www/") + name + QLatin1Char('/')}));
    // Making a folder that exists is an error for makeDir(), so a caller that wants to tolerate it
    // has to do so itself.
    const QString again = thrownBy([&] { session.client.makeDir(name); });
    QVERIFY2(again.startsWith(QStringLiteral("550 ")), qPrintable(again));

    writeFile(session.onServer(QStringLiteral("www/") + name + QStringLiteral("/file.txt")), "x");
    // removeDir() doesn't empty the folder first; the server refuses while a file is inside. The
    // file is then deleted on disk, and the same call succeeds.
    const QString notEmpty = thrownBy([&] { session.client.removeDir(name); });
    QVERIFY2(notEmpty.startsWith(QStringLiteral("550 ")), qPrintable(notEmpty));
    QFile::remove(session.onServer(QStringLiteral("www/") + name + QStringLiteral("/file.txt")));
    session.client.removeDir(name);
    QCOMPARE(treeOf(session.root.path()).keys(), QStringList({QStringLiteral("www/")}));

    // A name cannot smuggle a second command onto the line.
    const QString smuggled = thrownBy([&] { session.client.makeDir(QStringLiteral("x\r\nDELE y")); });
    // The line break would end the MKD command and turn the rest into a command of its own. The
    // name must raise an error, and the server's log must show no trace of DELE.
    QVERIFY2(!smuggled.isEmpty(), "a name with a line break was sent");
    QVERIFY(!session.server.log().contains(QStringLiteral("DELE")));
    for (const QString &message : {again, notEmpty, smuggled})
        verifyNoPassword(message);
}

void TestFtpUpload::connectFails_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("expected");
    // "" stands for the running server's address.
    QTest::newRow("wrong password") << QString() << user << QStringLiteral("s3cret wrong") << QStringLiteral("530");
    QTest::newRow("wrong user") << QString() << QStringLiteral("nobody") << password << QStringLiteral("530");
    // Nobody listens on this port, so there is no reply code to look for. Every message contains
    // an empty text, so the row only demands that some error is raised.
    QTest::newRow("closed port") << QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort()) << user
                                 << password << QString();
    // 70000 is above 65535, the highest possible port. This row and the next must be turned down
    // because of the address itself, with a message that says so.
    QTest::newRow("port out of range") << QStringLiteral("127.0.0.1:70000") << user << password
                                       << QStringLiteral("Неверный адрес фтп сервера");
    QTest::newRow("address with a path") << QStringLiteral("127.0.0.1/other") << user << password
                                         << QStringLiteral("Неверный адрес фтп сервера");
}

void TestFtpUpload::connectFails()
{
    QFETCH(QString, address);
    QFETCH(QString, login);
    QFETCH(QString, secret);
    QFETCH(QString, expected);
    Session session;
    QVERIFY2(session.server.isRunning(), qPrintable(session.server.failure()));
    // Replaces the settings made by Session. The rows without an address use the running server
    // with a wrong login.
    session.client.configure(address.isEmpty() ? session.server.address() : address, login, secret);
    // Longer than the 15 seconds allowed below, so an attempt that ran into its time-out can't
    // pass the clock check. With the 10 seconds that Session sets it could.
    session.client.setTimeouts(20s, 20s);

    QElapsedTimer clock;
    clock.start();
    const QString message = thrownBy([&] { session.client.connect(); });
    QVERIFY2(!message.isEmpty(), "Connect did not throw");
    // A refusal is an answer at once; waiting for the time-out would mean it went unnoticed.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The password tried here may differ from the usual one, so it is searched for as a whole as
    // well.
    QVERIFY2(!message.contains(secret), qPrintable(message));
    verifyNoPassword(message);
    QVERIFY(!session.client.connected());

    QString reply;
    // A client whose connection failed must throw when it is used. Returning false would look like
    // a folder the server had refused.
    const QString refused = thrownBy([&] { session.client.changeDir(QStringLiteral("x"), reply); });
    QVERIFY2(!refused.isEmpty(), "a client that is not connected went on");
    verifyNoPassword(refused);
    verifyNoPassword(reply);
}

void TestFtpUpload::readOnlyUserCannotStore()
{
    Session session(FtpServer::Access::ReadOnly);
    START_SESSION(session);
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("a.php")), "a");

    // Each refusal reaches the caller as an exception that begins with the server's 550 reply, for
    // a store as for a new folder.
    const QString put = thrownBy([&] { session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("a.php")); });
    QVERIFY2(put.startsWith(QStringLiteral("550 ")), qPrintable(put));
    const QString mkd = thrownBy([&] { session.client.makeDir(QStringLiteral("images")); });
    QVERIFY2(mkd.startsWith(QStringLiteral("550 ")), qPrintable(mkd));
    verifyNoPassword(put);
    verifyNoPassword(mkd);
    QVERIFY(treeOf(session.root.path()).isEmpty());

    // A refusal does not end the session.
    QVERIFY(session.client.connected());
    QString reply;
    // A real exchange with the server after the two refusals: it would fail if the client only
    // claimed to be connected.
    QVERIFY2(session.client.changeDir(QStringLiteral("/"), reply), qPrintable(reply));
}

void TestFtpUpload::brokenServerEndsTransfer_data()
{
    QTest::addColumn<FtpServer::Fault>("fault");
    QTest::newRow("stalls mid-transfer") << FtpServer::Fault::StallMidTransfer;
    QTest::newRow("drops the line mid-transfer") << FtpServer::Fault::DropMidTransfer;
}

void TestFtpUpload::brokenServerEndsTransfer()
{
    QFETCH(FtpServer::Fault, fault);
    // This server is built from a fault alone, without a root folder, so the test looks only at
    // how put() ends and not at any stored file.
    FtpServer server(fault);
    QVERIFY2(server.isRunning(), qPrintable(server.failure()));
    QTemporaryDir local;
    // Far more than the socket buffers hold, so the sender really waits on the server.
    writeFile(local.filePath(QStringLiteral("big.bin")), bigContent(24 * 1024 * 1024));

    FtpClient client;
    client.configure(server.address(), user, password);
    client.setTimeouts(5s, 2s);
    // Must succeed: the fault strikes during a transfer, so only put() below is expected to throw.
    client.connect();

    QElapsedTimer clock;
    clock.start();
    const QString message = thrownBy([&] { client.put(local.filePath(QStringLiteral("big.bin")), QStringLiteral("big.bin")); });
    QVERIFY2(!message.isEmpty(), "the transfer did not fail");
    verifyNoPassword(message);
    // Ended by the two-second limit given above, long before the default of a minute.
    QVERIFY2(clock.elapsed() < 40000, qPrintable(QString::number(clock.elapsed())));
}

void TestFtpUpload::eventPumpRunsDuringTransfer()
{
    Session session;
    START_SESSION(session);
    QTemporaryDir local;
    const QByteArray content = bigContent(8 * 1024 * 1024);
    writeFile(local.filePath(QStringLiteral("big.bin")), content);

    // Connecting may already have run the callback. Starting from zero makes the count below speak
    // for the transfer alone.
    session.pumped = 0;
    session.client.put(local.filePath(QStringLiteral("big.bin")), QStringLiteral("big.bin"));
    QVERIFY(session.pumped > 0);
    // Compares the whole content, so running the callback in the middle of the transfer must not
    // disturb the data.
    QCOMPARE(treeOf(session.root.path()).value(QStringLiteral("big.bin")), content);
}

void TestFtpUpload::disconnect()
{
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("a.php")), "a");
    {
        // Each part has its own block, so the first server and its folder are gone before the
        // second session starts.
        Session session;
        START_SESSION(session);
        session.client.disconnect();
        QVERIFY(!session.client.connected());
        const QString message = thrownBy([&] { session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("a.php")); });
        // put() must not quietly log in again after a disconnect; the empty root confirms that
        // nothing was stored.
        QVERIFY2(!message.isEmpty(), "stored after Disconnect");
        QVERIFY(treeOf(session.root.path()).isEmpty());

        // A new session on the same client.
        session.client.connect();
        // Works without another configure(): the address, the login and the password survive
        // disconnect().
        session.client.put(local.filePath(QStringLiteral("a.php")), QStringLiteral("a.php"));
        QVERIFY(QFile::exists(session.onServer(QStringLiteral("a.php"))));
    }
    {
        // The server went away: the goodbye cannot be said, and the client is disconnected all
        // the same.
        Session session;
        START_SESSION(session);
        session.server.stop();
        // The error has to be reported, and the client must count as disconnected even so;
        // otherwise it could not be told apart from one still in a session.
        const QString message = thrownBy([&] { session.client.disconnect(); });
        QVERIFY2(!message.isEmpty(), "Disconnect did not notice the server had gone");
        verifyNoPassword(message);
        QVERIFY(!session.client.connected());
    }
}

void TestFtpUpload::deleteFolderTreeRemovesEverything()
{
    QTemporaryDir scratch;
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("kept.txt")), "must survive");
    // A folder inside the scratch folder and not the scratch folder itself, because
    // DeleteFolderTree() removes the folder it is given as well as its content.
    const QString tree = scratch.filePath(QStringLiteral("publication"));
    writeFile(tree + QStringLiteral("/Classes.php"), "x");
    writeFile(tree + QStringLiteral("/.hidden"), "x");
    writeFile(tree + QStringLiteral("/readonly.txt"), "x");
    writeFile(tree + QStringLiteral("/images/logo.png"), "x");
    writeFile(tree + QStringLiteral("/images/deeper/far.txt"), "x");
    writeFile(tree + QStringLiteral("/locked/inside.txt"), "x");
    QVERIFY(QFile::link(outside.path(), tree + QStringLiteral("/link to outside")));
    QFile::setPermissions(tree + QStringLiteral("/readonly.txt"), QFileDevice::ReadOwner);
    QFile::setPermissions(tree + QStringLiteral("/locked/inside.txt"), QFileDevice::ReadOwner);
    // Set last, once the file is inside. Without the write right on the folder an ordinary user
    // can't remove its entries, so the removal has to give that right back first.
    QFile::setPermissions(tree + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    ScriptedPrompts prompts;
    QVERIFY(FtpUpload::DeleteFolderTree(tree, prompts));
    // A removal that succeeds completely must not show the user anything.
    QCOMPARE(prompts.asked, QStringList());
    QVERIFY(!QFileInfo::exists(tree));
    // A link is removed as a link: what it points to is not the publication's.
    QCOMPARE(treeOf(outside.path()).value(QStringLiteral("kept.txt")), QByteArray("must survive"));
}

void TestFtpUpload::deleteFolderTreeNamesWhatItCannotRemove()
{
    // Owner rights are taken back on every folder, so only another user's folder stops the
    // removal; root sets that up and then removes the tree as an unprivileged user.
    if (::geteuid() != 0)
        QSKIP("Needs root: an entry its owner cannot remove is made by giving the folder to another user.");

    QTemporaryDir scratch;
    // QTemporaryDir makes a folder for its owner alone. The tree is removed by another user, who
    // must be able to enter this folder and delete from it.
    QFile::setPermissions(scratch.path(), QFileDevice::Permissions(0x7777));
    const QString tree = scratch.filePath(QStringLiteral("publication"));
    writeFile(tree + QStringLiteral("/a.php"), "x");
    writeFile(tree + QStringLiteral("/readonly.txt"), "x");
    writeFile(tree + QStringLiteral("/locked/kept.txt"), "x");
    writeFile(tree + QStringLiteral("/open/deep/z.txt"), "x");
    const auto all = QFileDevice::Permissions(0x7777);
    // Removing an entry needs the write right on the folder that holds it. These three folders
    // belong to root, so they are opened to everyone by hand.
    for (const QString &folder : {tree, tree + QStringLiteral("/open"), tree + QStringLiteral("/open/deep")})
        QVERIFY(QFile::setPermissions(folder, all));
    // Belongs to root and is read-only, yet it can be removed, because the right to delete comes
    // from the folder and not from the file.
    QFile::setPermissions(tree + QStringLiteral("/readonly.txt"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // Root's folder, read-only to everyone else.
    QVERIFY(QFile::setPermissions(tree + QStringLiteral("/locked"),
                                  QFileDevice::Permissions(0x7555)));
    // The remover's own read-only folder: it takes its rights back and empties it.
    writeFile(tree + QStringLiteral("/own read-only/inside.txt"), "x");
    // 65534 is the user the child process turns into below. The file inside stays root's, but the
    // owner of the folder may delete it once the folder is writable.
    QVERIFY(::chown(QFile::encodeName(tree + QStringLiteral("/own read-only")).constData(), 65534, 65534) == 0);
    QVERIFY(QFile::setPermissions(tree + QStringLiteral("/own read-only"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // The removal runs in a child process with memory of its own, so what it returned and whom it
    // asked must come back through a pipe.
    int channel[2];
    QVERIFY(::pipe(channel) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        // The exit status tells what went wrong: 1 if the user could not be changed, 2 if the
        // report was not written whole, 0 if all went well. The child leaves through _exit() and
        // never returns into the test framework.
        int status = 1;
        // The group must be changed first: once the process has given up root with setuid(), it is
        // no longer allowed to change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            ScriptedPrompts prompts;
            const bool result = FtpUpload::DeleteFolderTree(tree, prompts);
            // The first line is the result, and each prompt follows on a line of its own; the
            // parent splits the report at the same line breaks.
            const QByteArray report = (result ? QByteArray("true\n") : QByteArray("false\n"))
                                      + prompts.asked.join(QLatin1Char('\n')).toUtf8();
            status = ::write(channel[1], report.constData(), static_cast<size_t>(report.size())) == report.size() ? 0 : 2;
        }
        ::_exit(status);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    // read() returns 0 only when all write ends are closed, which is why the parent has closed its
    // own copy. Reading to the end before waiting also keeps the child from blocking on a full
    // pipe.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the report is looked at, so a child that could not change its user isn't
    // mistaken for a removal that went wrong.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the unprivileged removal did not run");

    const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
    // The result is still true, and only the file that could not be removed is named. The folder
    // locked and the tree itself stay behind as well, without a message of their own.
    QCOMPARE(lines, QStringList({QStringLiteral("true"),
                                 QStringLiteral("information|Квизмара|Невозможно удалить директорию ") + tree
                                     + QStringLiteral("/locked/kept.txt")}));
    // The rest went on regardless.
    QCOMPARE(treeOf(tree), (QMap<QString, QByteArray>{{QStringLiteral("locked/"), QByteArray()},
                                                      {QStringLiteral("locked/kept.txt"), "x"}}));
}

QTEST_GUILESS_MAIN(TestFtpUpload)
#include "tst_ftpupload.moc"
