/*
 * Writes an export through the controller fixture, publishes it to a local FTP server, and checks
 * the server's folder, the recorded prompts and the temporary folder beside the export. A fresh
 * fixture and export are made before each test function and each data row, so no state passes
 * between them. The prompts are the shared record: strings with fields parted by "|", kind first,
 * read as a list in the order they were shown. Each test sets up the server and settings, runs
 * Publication on the export, then compares these traces with what it expects.
 */
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/publication.h"
#include "core/publish/runnersources.h"

#include "controllerfixture.h"
#include "ftpserver.h"
#include "schemefixture.h"
#include "testcertificates.h"
#include "testfolder.h"

#include <QtTest>

// A publication against a real FTP server on this machine, with the real plug-in and stand-ins
// for a broken one: what reaches the server, what the author is told, and the temporary folder.
class TestPublication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void publishesTheRunnerClassesAndWhatThePluginLeaves();
    void failuresAreToldInTheirOwnBoxes_data();
    void failuresAreToldInTheirOwnBoxes();
    void aTemporaryFolderThatCannotBeMadeStopsIt();
    void aCertificateThatDoesNotVerifyIsTrustedOnlyAfterYes();

private:
    std::unique_ptr<ControllerFixture> m_fixture;
    QString m_export;  // the document, in the export folder
    QString exportFolder() const { return QFileInfo(m_export).absolutePath(); }
    // Derived from m_export, so it is meaningful only after init() has set that. The tests use it
    // both to plant things at this path before a run and to look there afterwards.
    QString temp() const { return Publication::temporaryFolder(exportFolder()); }
    // The reference belongs to the fixture and ends with it in cleanup().
    ScriptedPrompts &prompts() { return m_fixture->prompts(); }
};

namespace {

// Server and settings are both given this login and password; a mismatch arises only where a test
// changes the settings.
const QString Login = QStringLiteral("author");
// Quotes, a blank and Cyrillic: nothing about it may leak into a message.
const QString Password = QStringLiteral("p'a\"ss слово");
// Kept in sorted order, because it is compared directly with the sorted result of filesIn(). Names
// added behind it, such as "paths.txt" or "old.php", fit since capitals sort before small letters.
const QStringList RunnerFiles = {"Comparer.php", "DBUtils.php", "Interpreter.php", "ScaleProvider.php"};

// Only "real" leads to the program's own plug-in. Other names become a file in the test plug-in
// folder, so "returns12" gives returns12.so there.
QString plugin(const QString &name)
{
    return name == QLatin1String("real") ? QStringLiteral(KV_BIN_DIR "/xml2base.so")
                                         : QStringLiteral(KV_TEST_PLUGIN_DIR "/%1.so").arg(name);
}

// Lists plain files only, without subfolders. A folder that does not exist gives the same empty
// list as an empty one.
QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// A file that cannot be opened reads as empty bytes, so the list of files is compared before their
// contents are.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// QtTest calls this before every test function and every data row. A failed QVERIFY here keeps
// that test from running.
void TestPublication::init()
{
    m_fixture = std::make_unique<ControllerFixture>(QString::fromUtf8(SchemeFixture::Script));
    // There is no where clause, so every motivation is changed: one named "x" gets
    // "current_goal:x". It happens before the export is written.
    TestFolder::exec(m_fixture->db(), "update motivations set vcIfChecked = 'current_goal:' || vcMotivationName");
    ExportSettings unused;
    const QString folder = m_fixture->folder().file(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    m_export = QDir(folder).filePath(QStringLiteral("05032027_0907.xml"));
    QVERIFY(ExportCommand(m_fixture->controller(), prompts(), folder, unused).writeTo(m_export));
    // Drops what the export itself recorded. Later checks take the first prompt, or the whole
    // list, as the publication's own.
    prompts().asked.clear();
    prompts().progress.clear();
}

void TestPublication::cleanup()
{
    m_fixture.reset();
}

void TestPublication::publishesTheRunnerClassesAndWhatThePluginLeaves()
{
    TestFolder server;
    // The folder is made beforehand because the upload goes into an existing one; the "wrong
    // server folder" row shows what a missing one leads to.
    QVERIFY(QDir().mkpath(server.file(QStringLiteral("site/runner"))));
    FtpServer ftp(server.path(), Login, Password);
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));
    ExportSettings settings{ftp.address(), Login, Password, QStringLiteral("site/runner"), true};

    // The stand-in that records its arguments leaves them in a file, which goes up with the rest.
    int pumped = 0;
    // The second member is a callback. It counts its calls, and the check further down needs at
    // least one during this run.
    Publication::Options options{plugin(QStringLiteral("recordpaths")), [&] { ++pumped; }};
    QVERIFY(Publication(prompts(), settings, options).run(m_export));

    const QString site = server.file(QStringLiteral("site/runner"));
    QCOMPARE(filesIn(site), QStringList(RunnerFiles + QStringList{"paths.txt"}));
    // The plug-in was given the export itself, not its copy, and the temporary folder.
    QCOMPARE(QString::fromLocal8Bit(bytesOf(QDir(site).filePath("paths.txt"))).split('\n').mid(0, 2),
             (QStringList{m_export, temp()}));
    // What went up is what generating from the same document gives.
    TestFolder generated;
    // The expected files are generated into a separate folder, so the test holds no copy of their
    // text and follows changes in the generator.
    RunnerSources::transformAll(m_export, generated.path());
    for (const QString &name : RunnerFiles)
        QCOMPARE(bytesOf(QDir(site).filePath(name)), bytesOf(generated.file(name)));
    // After a success the temporary folder is gone while the export stays.
    QVERIFY(!QFileInfo::exists(temp()));
    QVERIFY(QFileInfo::exists(m_export));
    QCOMPARE(prompts().ofKind(QStringLiteral("error")), QStringList{});
    QCOMPARE(prompts().asked.first(),
             QStringLiteral("wait|show|Происходит отправка файлов на сервер. Пожалуйста, подождите.."));
    QVERIFY(pumped > 0);

    // The real plug-in takes the export and leaves nothing of its own.
    QVERIFY(QDir(site).removeRecursively());
    // Removing and remaking the folder makes sure that files from the first run cannot satisfy the
    // check of the second.
    QVERIFY(QDir().mkpath(site));
    options.libraryPath = plugin(QStringLiteral("real"));
    QVERIFY(Publication(prompts(), settings, options).run(m_export));
    QCOMPARE(filesIn(site), RunnerFiles);
}

// The "landed" column also decides the expected result of run(): an empty list means false. Only
// the "wrong server folder" row expects true.
void TestPublication::failuresAreToldInTheirOwnBoxes_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("server");  // ok, closed, password, path, readonly, stall
    QTest::addColumn<QStringList>("errors");  // the boxes' texts, in order; "…" ends a prefix
    QTest::addColumn<QStringList>("landed");  // what the server's login folder holds afterwards
    QTest::addColumn<bool>("tempKept");

    const QString cannotConnect = QStringLiteral("Ошибка подключения к фтп серверу.");
    const QString notConnected = QStringLiteral("Подключение к фтп серверу невозможно.\n"
                                                "Проверьте правильность адреса сервера и наличие подключения к сети интернет.");
    // The one row where the temporary folder survives, with the leftover file in it. The box names
    // xml2base.so although the path asked for ends in missing.so, so the text does not follow the
    // path.
    QTest::newRow("no plug-in") << "missing" << "ok"
                                << QStringList{"Ошибка загрузки библиотеки \"xml2base.so\""} << QStringList{} << true;
    QTest::newRow("plug-in without its function")
        << "noparse" << "ok" << QStringList{"Функция \"parseXLM\" в xml2base.so не найдена!"} << QStringList{} << false;
    // Nothing lands even though the server is sound: a fault told by the plug-in stops the upload,
    // and the temporary folder is still removed.
    QTest::newRow("plug-in finds a fault") << "returns12" << "ok" << QStringList{"Ошибка в строке 12!"} << QStringList{}
                                           << false;
    // The plug-in still runs without a connection.
    QTest::newRow("closed port") << "returns12" << "closed"
                                 << QStringList{cannotConnect, notConnected, "Ошибка в строке 12!"} << QStringList{}
                                 << false;
    // A refused login is told with the same two boxes as a closed port.
    QTest::newRow("wrong password") << "real" << "password" << QStringList{cannotConnect, notConnected}
                                    << QStringList{} << false;
    // A failed change of folder is told but does not stop the upload. The files land in the login
    // folder instead, the leftover "old.php" among them, and run() still returns true.
    QTest::newRow("wrong server folder")
        << "real" << "path"
        << QStringList{"Произошла ошибка при попытке сменить директорию на сервере.\nОтвет ftp сервера: 550…"}
        << QStringList(RunnerFiles + QStringList{"old.php"}) << false;
    QTest::newRow("no right to write") << "real" << "readonly" << QStringList{"Ошибка отправки файлов на сервер.\n…"}
                                       << QStringList{} << false;
    // The stalled line cannot be closed cleanly either.
    QTest::newRow("server stalls mid-transfer")
        << "real" << "stall" << QStringList{"Ошибка отправки файлов на сервер.\n…", "Ошибка отключения от фтп сервера."}
        << QStringList{} << false;
}

void TestPublication::failuresAreToldInTheirOwnBoxes()
{
    QFETCH(QString, library);
    QFETCH(QString, server);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, landed);
    QFETCH(bool, tempKept);

    // Something a publication that never finished left behind; it goes up with the rest.
    QVERIFY(QDir().mkpath(temp()));
    // Planting this also shows that a temporary folder already there is accepted. Its name returns
    // in the "wrong server folder" row, and its presence afterwards is checked against tempKept.
    QFile leftover(QDir(temp()).filePath(QStringLiteral("old.php")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    // Stays empty in the "closed" and "stall" rows, where no server is given this folder.
    TestFolder root;
    std::unique_ptr<FtpServer> ftp;
    ExportSettings settings{QString(), Login, Password, QString(), true};
    if (server == QLatin1String("stall")) {
        ftp = std::make_unique<FtpServer>(FtpServer::Fault::StallMidTransfer);
    } else if (server != QLatin1String("closed")) {
        // "ok", "password" and "path" all get a writable server; the last two differ only in the
        // settings changed below.
        ftp = std::make_unique<FtpServer>(root.path(), Login, Password,
                                          server == QLatin1String("readonly") ? FtpServer::Access::ReadOnly
                                                                              : FtpServer::Access::ReadWrite);
    }
    // No server exists in the "closed" row, so a null pointer passes here.
    QVERIFY(!ftp || ftp->isRunning());
    settings.FTPServer = ftp ? ftp->address() : QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort());
    if (server == QLatin1String("password"))
        settings.FTPPassword = QStringLiteral("wrong");
    if (server == QLatin1String("path"))
        settings.FTPPath = QStringLiteral("no/such/folder");

    Publication::Options options{plugin(library), {}, std::chrono::seconds(5), std::chrono::seconds(2)};
    QCOMPARE(Publication(prompts(), settings, options).run(m_export), !landed.isEmpty());

    const QStringList shown = prompts().ofKind(QStringLiteral("error"));
    // The count is checked before the loop, which reads shown.at(i) for each expected text. On a
    // mismatch all the boxes are printed.
    QVERIFY2(shown.size() == errors.size(), qPrintable(shown.join(QStringLiteral(" // "))));
    for (int i = 0; i < errors.size(); ++i) {
        // Takes everything from the third field on: "error|Ошибка|text" gives "text", and a
        // further "|" inside the text would be kept.
        const QString text = shown.at(i).section(QLatin1Char('|'), 2);
        // The ending "…" is cut off and the rest must open the text, so "550…" accepts whatever
        // the server adds after its code.
        if (errors.at(i).endsWith(QStringLiteral("…")))
            QVERIFY2(text.startsWith(errors.at(i).chopped(1)), qPrintable(text));
        else
            QCOMPARE(text, errors.at(i));
    }
    // The wait window is closed before each box about the server.
    for (int i = 1; i < prompts().asked.size(); ++i) {
        // Binds only errors that come after the wait window was first shown; those before it, such
        // as a failed folder, have nothing to hide. With show, hide, error recorded, i = 2 looks
        // at entry 1. Starting at 1 keeps i - 1 in range.
        if (prompts().asked.at(i).startsWith(QStringLiteral("error|")) && prompts().asked.mid(0, i).contains(
                QStringLiteral("wait|show|Происходит отправка файлов на сервер. Пожалуйста, подождите..")))
            QCOMPARE(prompts().asked.at(i - 1), QStringLiteral("wait|hide|"));
    }
    for (const QString &entry : prompts().asked)
        QVERIFY2(!entry.contains(Password), qPrintable(entry));
    QCOMPARE(filesIn(root.path()), landed);
    // File and folder share one expectation: either both stay or both go.
    QCOMPARE(QFileInfo::exists(QDir(temp()).filePath(QStringLiteral("old.php"))), tempKept);
    QCOMPARE(QFileInfo::exists(temp()), tempKept);
    QVERIFY(QFileInfo::exists(m_export));
}

void TestPublication::aTemporaryFolderThatCannotBeMadeStopsIt()
{
    // A plain file takes the very path of the temporary folder, so the folder cannot be created.
    // Its parent exists since init().
    QFile blocker(temp());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("a file where the folder would be");
    blocker.close();
    ExportSettings settings{QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort()), Login, Password, {}, true};
    QVERIFY(!Publication(prompts(), settings, {plugin(QStringLiteral("real")), {}}).run(m_export));
    // The whole list is this one box: no wait window and no connection error, so the run ended
    // before it turned to the server.
    QCOMPARE(prompts().asked, QStringList{"error|Ошибка|Ошибка создания временной директории"});
    // The blocking file must keep its bytes; a stopped publication does not clear away what stood
    // at that path.
    QCOMPARE(bytesOf(temp()), QByteArray("a file where the folder would be"));
}

// The author is shown the certificate's fingerprint and decides; "Да" keeps it and publishes,
// "Нет" publishes nothing, and a kept fingerprint is not asked about again. Where nobody can be
// asked, such a server is refused.
void TestPublication::aCertificateThatDoesNotVerifyIsTrustedOnlyAfterYes()
{
    TestCertificates certificates;
    QVERIFY2(certificates.isReady(), qPrintable(certificates.failure()));
    const QString fingerprint = certificates.fingerprint(TestCertificates::Kind::SelfSigned);
    TestFolder root;
    QVERIFY(QDir().mkpath(root.file(QStringLiteral("site"))));
    FtpServer ftp(root.path(), Login, Password, FtpServer::Tls::Offered,
                  certificates.certificate(TestCertificates::Kind::SelfSigned),
                  certificates.key(TestCertificates::Kind::SelfSigned));
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));
    ExportSettings settings{ftp.address(), Login, Password, QStringLiteral("site"), true};
    QStringList kept;
    Publication::Options options{plugin(QStringLiteral("real")), {}};
    // Only records the fingerprint in kept. The settings are not changed by it, so the test copies
    // the value over itself before the third run.
    options.keepTrustedCertificate = [&](const QString &trusted) { kept << trusted; };
    const QString refused = QStringLiteral("Сертификат фтп сервера не прошёл проверку: сертификат самоподписанный");
    const QString wait = QStringLiteral("wait|show|Происходит отправка файлов на сервер. Пожалуйста, подождите..");
    // Reads the server's log afresh at each call. Lines such as "USER arrived over TLS" match as
    // well, so the size is not a count of logins; it is only tested for being empty or unchanged.
    auto loginsSeen = [&] { return ftp.received().filter(QRegularExpression(QStringLiteral("^(USER|PASS) "))); };

    // "Нет": the refusal, nothing sent, nothing kept.
    prompts().confirmations.enqueue(false);
    QVERIFY(!Publication(prompts(), settings, options).run(m_export));
    QStringList questions = prompts().ofKind(QStringLiteral("confirm"));
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(QStringLiteral("сертификат самоподписанный"))
                 && questions.first().contains(fingerprint),
             qPrintable(questions.first()));
    // Asked with the wait window out of the way.
    QCOMPARE(prompts().asked.value(prompts().asked.indexOf(questions.first()) - 1), QStringLiteral("wait|hide|"));
    QStringList errors = prompts().ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().section(QLatin1Char('|'), 2).startsWith(refused), qPrintable(errors.first()));
    // The fingerprint belongs in the question, not in the refusal that follows it.
    QVERIFY2(!errors.first().contains(fingerprint), qPrintable(errors.first()));
    QCOMPARE(kept, QStringList());
    // Neither login nor password was sent before the certificate was accepted.
    QCOMPARE(loginsSeen(), QStringList());
    QCOMPARE(filesIn(root.file(QStringLiteral("site"))), QStringList());

    // "Да": kept, and published over TLS on the connection made again.
    prompts().asked.clear();
    prompts().confirmations.enqueue(true);
    QVERIFY(Publication(prompts(), settings, options).run(m_export));
    QCOMPARE(kept, QStringList{fingerprint});
    QCOMPARE(prompts().ofKind(QStringLiteral("confirm")).size(), 1);
    QCOMPARE(prompts().ofKind(QStringLiteral("error")), QStringList());
    // Shown once for the first attempt, hidden for the question, and shown again for the second
    // connection.
    QCOMPARE(prompts().asked.count(wait), 2);
    QCOMPARE(filesIn(root.file(QStringLiteral("site"))), RunnerFiles);
    // The log covers both runs so far, and the refused one added nothing, so exactly one login is
    // seen. This has to be checked before the third run adds its own.
    QCOMPARE(ftp.received().filter(QStringLiteral(" arrived ")),
             (QStringList{"USER arrived over TLS", "PASS arrived over TLS"}));

    // Kept: not asked again.
    settings.trustedCertificate = kept.first();
    prompts().asked.clear();
    // No answer is queued this time, as no question is expected.
    QVERIFY(Publication(prompts(), settings, options).run(m_export));
    QCOMPARE(prompts().ofKind(QStringLiteral("confirm")), QStringList());
    QCOMPARE(prompts().ofKind(QStringLiteral("error")), QStringList());

    // Nobody to ask: refused in so many words, without the generic advice about the address.
    settings.trustedCertificate.clear();
    // An empty callback is what tells the publication that nobody can be asked. The fingerprint is
    // cleared too, or the server would be accepted as in the run before.
    options.keepTrustedCertificate = {};
    prompts().asked.clear();
    // Earlier runs have logged in already, so the refusal is shown by the count not growing rather
    // than by an empty list.
    const qsizetype loginsBefore = loginsSeen().size();
    QVERIFY(!Publication(prompts(), settings, options).run(m_export));
    QCOMPARE(prompts().ofKind(QStringLiteral("confirm")), QStringList());
    errors = prompts().ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().section(QLatin1Char('|'), 2).startsWith(refused), qPrintable(errors.first()));
    QCOMPARE(loginsSeen().size(), loginsBefore);
    for (const QString &entry : prompts().asked)
        QVERIFY2(!entry.contains(Password), qPrintable(entry));
}

QTEST_GUILESS_MAIN(TestPublication)
#include "tst_publication.moc"
