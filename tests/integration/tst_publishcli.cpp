/*
 * Runs generate, report and publish and checks the exit codes, the printed text and the files left
 * on disk or on a local FTP server. initTestCase() makes the certificates once, then init() gives
 * each data row a new folder with a database, the tool and its plug-in. cli() turns the home and
 * configuration paths to that folder, so a setting comes from the arguments, from the environment
 * the test passes, or from an ini file the test wrote. The publish tests also read the server's
 * record of commands, because it matters what was sent before the login as well as what arrived.
 */
#include "clirun.h"
#include "ftpserver.h"
#include "schemefixture.h"
#include "core/store/contentdatabase.h"
#include "testcertificates.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// Lets the enum be a column type: QTest::addColumn and QFETCH work with types known to the
// meta-type system.
Q_DECLARE_METATYPE(FtpServer::Tls)

// kvizmara-cli's generate, report and publish as a script runs them. The tool runs from a copy in
// a scratch folder, so that what it keeps beside itself (exports, reports, the plug-in) is the
// test's own.
class TestPublishCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void wrongArgumentsAreUsageErrors_data();
    void wrongArgumentsAreUsageErrors();
    void generateFromTheDatabaseEqualsGenerateFromItsExport();
    void generateFromABrokenDocumentWritesNothing();
    void reportOfADocumentAndOfTheLatestExport();
    void publishSendsTheRunnerClasses();
    void publishThatSendsNothingFails_data();
    void publishThatSendsNothingFails();
    void publishRefusesAServerItCannotTrust_data();
    void publishRefusesAServerItCannotTrust();
    void publishOverTlsToATrustedCertificate();

private:
    using Run = CliRun;
    Run cli(const QStringList &args, const QProcessEnvironment &extra = {});
    // Points to the copy in the current folder, so it changes with each init().
    QString tool() const { return m_folder->file(QStringLiteral("kvizmara-cli")); }
    // Gives an empty array for a file that cannot be opened as well as for an empty one. A test
    // that compares two results has to show first that one of them holds something.
    static QByteArray bytesOf(const QString &path);

    // Replaces the whole ini file. The lines are key=value pairs under [Export], each ended by a
    // line feed.
    void writeStoredSettings(const QString &lines);

    std::unique_ptr<TestFolder> m_folder;
    // Kept for the whole run, unlike the folder. One _data function reads a fingerprint from it,
    // which works because initTestCase() runs before the data tables are filled.
    std::unique_ptr<TestCertificates> m_certificates;
};

void TestPublishCli::initTestCase()
{
    m_certificates = std::make_unique<TestCertificates>();
    // A failure here stops the run before the first test, so the TLS tests need not check the
    // certificates again.
    QVERIFY2(m_certificates->isReady(), qPrintable(m_certificates->failure()));
}

void TestPublishCli::writeStoredSettings(const QString &lines)
{
    // Opening a file for writing does not create its folder, so the folder is made first.
    QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("config"))));
    QFile ini(m_folder->file(QStringLiteral("config/Questara.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The file is closed, and so flushed, when ini goes out of scope, before the caller starts the
    // tool.
    ini.write(QStringLiteral("[Export]\n").toUtf8() + lines.toUtf8());
}

void TestPublishCli::init()
{
    m_folder = std::make_unique<TestFolder>();
    // Creates the database with its tables. The fixture script that follows inserts into them, so
    // this has to come first.
    ContentDatabase::openOrCreate(m_folder->databasePath());
    // Closed before other connections, here and in the tool's own process, work on the same file.
    ContentDatabase::close();
    TestFolder::exec(m_folder->databasePath(), SchemeFixture::Script);
    // Builds the value from the row's own name: a motivation named m would get current_goal:m.
    TestFolder::exec(m_folder->databasePath(), "update motivations set vcIfChecked = 'current_goal:' || vcMotivationName");
    // QFile::copy does not overwrite an existing file, so this relies on the folder being new for
    // each row.
    QVERIFY(QFile::copy(QStringLiteral(KV_BIN_DIR "/kvizmara-cli"), tool()));
    QVERIFY(QFile::copy(QStringLiteral(KV_BIN_DIR "/xml2base.so"), m_folder->file(QStringLiteral("xml2base.so"))));
}

TestPublishCli::Run TestPublishCli::cli(const QStringList &args, const QProcessEnvironment &extra)
{
    // Starts from the real environment so that the tool still finds what it needs to run, such as
    // library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The stored export settings are this folder's, never the user's own.
    env.insert(QStringLiteral("HOME"), m_folder->path());
    // Set beside HOME because these variables win over it when the user's session defines them.
    // The config folder is the one writeStoredSettings() writes to.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder->file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_folder->file(QStringLiteral("data")));
    // A password left in the developer's shell would change what the tests prove. It is removed
    // before the loop, so that a test can still pass one in extra.
    env.remove(QStringLiteral("KVIZMARA_FTP_PASSWORD"));
    // Laid on last, so a value given by the test replaces the one prepared above.
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    return runKvizmaraCliAt(tool(), args, env, 120000);
}

QByteArray TestPublishCli::bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPublishCli::wrongArgumentsAreUsageErrors_data()
{
    // The rows name files that are not created and give no server, so the complaint has to come
    // from the check of the arguments.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("generate without a folder") << QStringList{"generate", "--xml", "a.xml"} << "--out";
    QTest::newRow("generate from a document and a database")
        << QStringList{"generate", "--xml", "a.xml", "--db", "b.abs", "--out", "d"} << "exclude";
    QTest::newRow("report from a document and a database")
        << QStringList{"report", "--db", "b.abs", "--xml", "a.xml"} << "exclude";
    // The password has no option of its own. The usage text names an environment variable for it
    // instead, since other processes can often read a command line.
    QTest::newRow("a password on the command line") << QStringList{"publish", "--password", "secret"} << "--password";
    QTest::newRow("publish with a document") << QStringList{"publish", "--xml", "a.xml"} << "--xml";
    QTest::newRow("an encryption of no kind") << QStringList{"publish", "--tls", "sometimes"} << "--tls";
    // The full fingerprint has 64 hex digits, so 63 is the nearest wrong length.
    QTest::newRow("a fingerprint one digit short")
        << QStringList{"publish", "--trust-fingerprint", QString(63, QLatin1Char('a'))} << "--trust-fingerprint";
}

void TestPublishCli::wrongArgumentsAreUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    const Run run = cli(args);
    // 2 marks a wrong command line, while a command that fails in its work ends with 1, as the
    // tests below show.
    QCOMPARE(run.code, 2);
    // The problem is looked for in the first line alone. The usage text printed after it contains
    // --out, --xml and other options anyway, so a search of the whole output would prove little.
    const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.contains(problem), qPrintable(first));
    QVERIFY(run.err.contains(QStringLiteral("kvizmara-cli generate [--db FILE] [--xml FILE] [--out DIR]")));
    QVERIFY(run.err.contains(QStringLiteral("kvizmara-cli report [--db FILE] [--xml FILE] [--out FILE]")));
    QVERIFY(run.err.contains(
        QStringLiteral("kvizmara-cli publish [--db FILE] [--server HOST[:PORT]] [--login NAME] [--path DIR]")));
    QVERIFY(run.err.contains(QStringLiteral("KVIZMARA_FTP_PASSWORD")));
}

void TestPublishCli::generateFromTheDatabaseEqualsGenerateFromItsExport()
{
    const QString doc = m_folder->file(QStringLiteral("doc.xml"));
    // The document is made by the tool itself from the same database, so both ways of generating
    // start from the same content.
    QCOMPARE(cli({"export", "--db", m_folder->databasePath(), "--out", doc}).code, 0);

    const Run fromDocument = cli({"generate", "--xml", doc, "--out", m_folder->file(QStringLiteral("a"))});
    QCOMPARE(fromDocument.code, 0);
    // Neither b nor b/c exists yet, so this also shows that the tool creates nested output
    // folders.
    const Run fromDatabase = cli({"generate", "--db", m_folder->databasePath(), "--out", m_folder->file("b/c")});
    QCOMPARE(fromDatabase.code, 0);
    for (const char *name : {"Comparer.php", "DBUtils.php", "Interpreter.php", "ScaleProvider.php"}) {
        const QString a = m_folder->file(QStringLiteral("a/") + QLatin1String(name));
        // The output names the full path of each generated file, which a script can pick up.
        QVERIFY2(fromDocument.out.contains(a), qPrintable(fromDocument.out));
        const QByteArray bytes = bytesOf(a);
        // Without this check two missing files would compare as equal, since bytesOf() returns an
        // empty array for both.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytesOf(m_folder->file(QStringLiteral("b/c/") + QLatin1String(name))), bytes);
    }
    // The database's fresh export went to a scratch folder, not among the author's exports.
    QVERIFY(!QDir(m_folder->file(QStringLiteral("export"))).exists()
            || QDir(m_folder->file(QStringLiteral("export"))).isEmpty());
}

void TestPublishCli::generateFromABrokenDocumentWritesNothing()
{
    const QString doc = m_folder->file(QStringLiteral("broken.xml"));
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The scale element is still open when test is closed, so the text is not well-formed XML.
    file.write("<test><scale name='a'></test>");
    // Closed before the tool starts, so that the bytes are on disk when the other process reads
    // them.
    file.close();
    const Run run = cli({"generate", "--xml", doc, "--out", m_folder->file(QStringLiteral("out"))});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("broken.xml")), qPrintable(run.err));
    // The list is empty for a missing folder too, so it does not matter whether the tool had
    // already made it.
    QVERIFY(QDir(m_folder->file(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());

    // A missing database is a failure of the work and not of the command line, hence 1 and not 2.
    QCOMPARE(cli({"generate", "--db", m_folder->file(QStringLiteral("none.abs")), "--out", "x"}).code, 1);
}

void TestPublishCli::reportOfADocumentAndOfTheLatestExport()
{
    const QString doc = m_folder->file(QStringLiteral("doc.xml"));
    QCOMPARE(cli({"export", "--db", m_folder->databasePath(), "--out", doc}).code, 0);
    const Run named = cli({"report", "--xml", doc, "--out", m_folder->file(QStringLiteral("r/report.html"))});
    QCOMPARE(named.code, 0);
    // Also proves that the file is not empty, which gives the comparison at the end of this test
    // its meaning.
    QVERIFY(bytesOf(m_folder->file(QStringLiteral("r/report.html"))).startsWith("<html"));

    // As the editor's button: the export folder beside the tool is empty, so the database is
    // exported first, and the report is named by that export's stamp.
    const Run latest = cli({"report", "--db", m_folder->databasePath()});
    QCOMPARE(latest.code, 0);
    const QStringList exports = QDir(m_folder->file(QStringLiteral("export"))).entryList({"*.xml"}, QDir::Files);
    // The export made above went to doc.xml through --out, so the one file here comes from the
    // report command.
    QCOMPARE(exports.size(), 1);
    // An export named X.xml gives reports/X.html. completeBaseName() cuts at the last dot, so
    // earlier dots in the name are kept.
    const QString report = m_folder->file(QStringLiteral("reports/") + QFileInfo(exports.first()).completeBaseName()
                                          + QStringLiteral(".html"));
    QVERIFY2(latest.out.contains(report), qPrintable(latest.out));
    // Both reports come from the same content under different document names, so the report must
    // not depend on the name.
    QCOMPARE(bytesOf(report), bytesOf(m_folder->file(QStringLiteral("r/report.html"))));
}

namespace {

const QString Login = QStringLiteral("author");
// The part outside ASCII makes the encoding count on the way through the environment to the
// server.
const QString Password = QStringLiteral("s3cret-пароль");

// The result holds this one variable and not the system's. cli() lays it over the full
// environment.
QProcessEnvironment withPassword(const QString &password)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("KVIZMARA_FTP_PASSWORD"), password);
    return env;
}

}

void TestPublishCli::publishSendsTheRunnerClasses()
{
    // A folder apart from m_folder, so that files found on the server can only have come by FTP.
    TestFolder server;
    QVERIFY(QDir().mkpath(server.file(QStringLiteral("site"))));
    FtpServer ftp(server.path(), Login, Password);
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));

    // Everything from the options and the environment.
    Run run = cli({"publish", "--db", m_folder->databasePath(), "--server", ftp.address(), "--login", Login, "--path",
                   "site"},
                  withPassword(Password));
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // In name order, to match the sorted listing. Comparing the whole list also shows that nothing
    // else, such as the exported XML, was sent.
    const QStringList sent{"Comparer.php", "DBUtils.php", "Interpreter.php", "ScaleProvider.php"};
    QCOMPARE(QDir(server.file(QStringLiteral("site"))).entryList(QDir::Files, QDir::Name), sent);
    const QStringList exports = QDir(m_folder->file(QStringLiteral("export"))).entryList({"*.xml"}, QDir::Files);
    // Unlike generate, publish keeps its fresh export beside the tool and names it in the output.
    QCOMPARE(exports.size(), 1);
    QVERIFY(run.out.contains(exports.first()));
    // The working folder inside export is gone after a successful run.
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("export/temp"))));
    QVERIFY(!run.out.contains(Password) && !run.err.contains(Password));

    // Everything from the stored settings, the password as an earlier version stored it.
    QVERIFY(QDir(server.file(QStringLiteral("site"))).removeRecursively());
    // A different folder name from the one used above, so files under it show that the stored path
    // was used.
    QVERIFY(QDir().mkpath(server.file(QStringLiteral("stored"))));
    QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("config"))));
    QFile ini(m_folder->file(QStringLiteral("config/Questara.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The ini names the first server, which expects another password than the one stored here.
    // PutToFTP=0 does not keep the publish command from sending.
    ini.write(QStringLiteral("[Export]\nFTPServer=%1\nFTPLogin=%2\nFTPPassword=plain\nFTPPath=stored\nPutToFTP=0\n")
                  .arg(ftp.address(), Login)
                  .toUtf8());
    ini.close();
    // A second server is needed because the stored password differs from the first one's.
    TestFolder otherServer;
    QVERIFY(QDir().mkpath(otherServer.file(QStringLiteral("stored"))));
    FtpServer plain(otherServer.path(), Login, QStringLiteral("plain"));
    QVERIFY(plain.isRunning());
    // The address on the command line overrides the stored one, while login, password and path
    // come from the ini. cli() has removed the password variable, so the stored password is the
    // one in use.
    run = cli({"publish", "--db", m_folder->databasePath(), "--server", plain.address()});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(QDir(otherServer.file(QStringLiteral("stored"))).entryList(QDir::Files, QDir::Name), sent);
}

void TestPublishCli::publishThatSendsNothingFails_data()
{
    // The value selects the address in the test below; the server is started in both rows.
    QTest::addColumn<QString>("server");  // closed, password
    QTest::addColumn<QString>("told");
    QTest::newRow("closed port") << "closed" << "Ошибка подключения к фтп серверу.";
    QTest::newRow("wrong password") << "password" << "Подключение к фтп серверу невозможно.";
}

void TestPublishCli::publishThatSendsNothingFails()
{
    QFETCH(QString, server);
    QFETCH(QString, told);
    TestFolder root;
    // Its password differs from the one the tool is given, so a login that reaches it is refused.
    FtpServer ftp(root.path(), Login, QStringLiteral("other"));
    QVERIFY(ftp.isRunning());
    // For the closed row the tool is sent to a port where nobody listens, while the running server
    // stays idle.
    const QString address = server == QLatin1String("closed")
                                ? QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort())
                                : ftp.address();
    const Run run = cli({"publish", "--db", m_folder->databasePath(), "--server", address, "--login", Login},
                        withPassword(Password));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Тест не опубликован")));
    QVERIFY(!run.out.contains(Password) && !run.err.contains(Password));
    // Without --path the root is where files would arrive, so it is the folder to check.
    QVERIFY(QDir(root.path()).entryList(QDir::Files).isEmpty());
    // The working folder is removed after a failure as it is after a success.
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("export/temp"))));
}

void TestPublishCli::publishRefusesAServerItCannotTrust_data()
{
    QTest::addColumn<FtpServer::Tls>("tls");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("told");
    // Shared by three rows: neither requiring encryption nor trusting some other certificate
    // changes the verdict.
    const QString selfSigned = QStringLiteral("Сертификат фтп сервера не прошёл проверку: сертификат самоподписанный");
    // With require the tool stops when AUTH TLS is turned down and does not go on in clear text.
    QTest::newRow("encryption required, none on offer")
        << FtpServer::Tls::NotOffered << QStringList{"--tls", "require"}
        << QStringLiteral("Фтп сервер не поддерживает шифрование (AUTH TLS), а в настройках выбрано «Шифрование: всегда».");
    // No options at all: the tool still tries TLS, and a failed check does not make it fall back
    // to a plain login.
    QTest::newRow("self-signed") << FtpServer::Tls::Offered << QStringList{} << selfSigned;
    QTest::newRow("self-signed, encryption required") << FtpServer::Tls::Offered << QStringList{"--tls", "require"}
                                                      << selfSigned;
    // Trust is tied to one certificate. A fingerprint that does not match leaves the ordinary
    // refusal in place.
    QTest::newRow("self-signed, another certificate trusted")
        << FtpServer::Tls::Offered
        << QStringList{"--trust-fingerprint", m_certificates->fingerprint(TestCertificates::Kind::OtherSelfSigned)}
        << selfSigned;
}

void TestPublishCli::publishRefusesAServerItCannotTrust()
{
    QFETCH(FtpServer::Tls, tls);
    QFETCH(QStringList, options);
    QFETCH(QString, told);
    TestFolder root;
    const auto kind = TestCertificates::Kind::SelfSigned;
    FtpServer ftp(root.path(), Login, Password, tls, m_certificates->certificate(kind), m_certificates->key(kind));
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));

    const Run run = cli(QStringList{"publish", "--db", m_folder->databasePath(), "--server", ftp.address(), "--login",
                                    Login} + options,
                        withPassword(Password));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("до отправки логина и пароля")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Тест не опубликован")));
    // Not the advice about the address: the address was right.
    QVERIFY2(!run.err.contains(QStringLiteral("Проверьте правильность адреса")), qPrintable(run.err));
    // The first 11 characters are four byte pairs with their colons. Looking for this beginning
    // also catches a shortened fingerprint, so the messages must not hand out the value that would
    // make the tool accept this server.
    const QString fingerprint = m_certificates->fingerprint(kind);
    for (const QString &said : {run.out, run.err}) {
        QVERIFY(!said.contains(Password));
        QVERIFY2(!said.contains(fingerprint.left(11)), qPrintable(said));
    }
    // AUTH TLS has to be there, which proves that the tool got as far as talking to the server.
    // That no USER or PASS follows then means it held the login back, not that it failed to
    // connect.
    const QStringList received = ftp.received();
    QVERIFY2(received.contains(QStringLiteral("AUTH TLS")), qPrintable(received.join(QLatin1Char('\n'))));
    QVERIFY2(received.filter(QRegularExpression(QStringLiteral("^(USER|PASS) "))).isEmpty(),
             qPrintable(received.join(QLatin1Char('\n'))));
    QVERIFY(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

void TestPublishCli::publishOverTlsToATrustedCertificate()
{
    TestFolder root;
    QVERIFY(QDir().mkpath(root.file(QStringLiteral("site"))));
    const auto kind = TestCertificates::Kind::SelfSigned;
    // Here the server insists on TLS, so a plain login could not pass by accident.
    FtpServer ftp(root.path(), Login, Password, FtpServer::Tls::Required, m_certificates->certificate(kind),
                  m_certificates->key(kind));
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));
    const QStringList sent{"Comparer.php", "DBUtils.php", "Interpreter.php", "ScaleProvider.php"};
    // As a person pastes it: lower case, no colons.
    const QString typed = m_certificates->fingerprint(kind).remove(QLatin1Char(':')).toLower();

    Run run = cli({"publish", "--db", m_folder->databasePath(), "--server", ftp.address(), "--login", Login, "--path",
                   "site", "--tls", "require", "--trust-fingerprint", typed},
                  withPassword(Password));
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(QDir(root.file(QStringLiteral("site"))).entryList(QDir::Files, QDir::Name), sent);
    QStringList received = ftp.received();
    // indexOf() gives -1 for a missing entry, so the first half is needed: without it a missing
    // AUTH TLS would count as coming before USER. A missing USER fails the second half.
    QVERIFY2(received.indexOf(QStringLiteral("AUTH TLS")) >= 0
                 && received.indexOf(QStringLiteral("AUTH TLS")) < received.indexOf(QStringLiteral("USER ") + Login),
             qPrintable(received.join(QLatin1Char('\n'))));
    // Exactly one of each, both inside the encrypted channel; a second attempt in clear text would
    // lengthen the list.
    QCOMPARE(received.filter(QStringLiteral(" arrived ")),
             (QStringList{"USER arrived over TLS", "PASS arrived over TLS"}));

    // The editor's stored choice and trust, when the command line says nothing.
    QVERIFY(QDir(root.file(QStringLiteral("site"))).removeRecursively());
    // Emptied and made again, so the files found below come from the second run.
    QVERIFY(QDir().mkpath(root.file(QStringLiteral("site"))));
    // The fingerprint is stored with its colons, while the command line above took it without them
    // and in lower case, so both spellings have to be accepted.
    writeStoredSettings(QStringLiteral("FTPServer=%1\nFTPLogin=%2\nFTPPath=site\nftpEncryption=require\n"
                                       "ftpTrustedCertificate=%3\n")
                            .arg(ftp.address(), Login, m_certificates->fingerprint(kind)));
    // The ini holds no password, so it still comes from the environment.
    run = cli({"publish", "--db", m_folder->databasePath()}, withPassword(Password));
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(QDir(root.file(QStringLiteral("site"))).entryList(QDir::Files, QDir::Name), sent);
    // A certificate that is accepted is not printed either, and the password stays out of both
    // streams.
    for (const QString &said : {run.out, run.err}) {
        QVERIFY(!said.contains(Password));
        QVERIFY2(!said.contains(m_certificates->fingerprint(kind).left(11)), qPrintable(said));
    }
}

QTEST_GUILESS_MAIN(TestPublishCli)
#include "tst_publishcli.moc"
