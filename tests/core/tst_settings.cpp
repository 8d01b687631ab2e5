/*
 * Checks the export settings store against real INI files: what a first run, a saved file or a
 * hand-written value loads as, and what a save leaves on disk. QtTest calls init() before each
 * test, which swaps in a new scratch folder; the settings and key paths derive from it, so the
 * tests share no files there. A test either saves through the store and loads again, or plants raw
 * values and loads those. Where a round trip would prove too little, the test also looks at the
 * file's keys or bytes. main() redirects the XDG folders first, because one test uses the store's
 * default location.
 */
#include "core/platform/passwordprotector.h"
#include "core/publish/exportsettingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, which is why
// passwordIsNeverInTheClear() checks for bytes before it checks what they lack.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plants one value without going through the store, as a hand edit would. The QSettings destructor
// writes pending changes, so the value is in the file when this returns.
void writeRaw(const QString &file, const QString &key, const QString &value)
{
    QSettings raw(file, QSettings::IniFormat);
    raw.setValue(QStringLiteral("Export/") + key, value);
}

}

// addColumn and QFETCH carry values by metatype, so the enum must be known to that system.
Q_DECLARE_METATYPE(FtpEncryption)

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstRunGivesDefaults();
    void roundTripKeepsEveryValue();
    void userSettingsLiveUnderQuestara();
    void putToFTPReadingRule_data();
    void putToFTPReadingRule();
    void encryptionReadingRule_data();
    void encryptionReadingRule();
    void passwordIsNeverInTheClear_data();
    void passwordIsNeverInTheClear();
    void clearTextPasswordOfEarlierVersionIsUsedThenProtected();
    void mangledPasswordNeverStopsTheStart();

private:
    QString settingsFile() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    QString keyFile() const { return m_dir->filePath(QStringLiteral("keys/secret.key")); }
    // Builds a new store and protector on each call, so a load after a save cannot lean on
    // anything the saving object remembered.
    ExportSettingsStore store() const { return ExportSettingsStore(settingsFile(), PasswordProtector(keyFile())); }

    // Held by pointer because a QTemporaryDir cannot be reassigned; replacing the object is what
    // gives each test a new folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    // The new folder is made first, then the assignment destroys the old one and removes its
    // settings and key from disk.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSettings::firstRunGivesDefaults()
{
    const ExportSettings s = store().load();
    QCOMPARE(s, ExportSettings());
    // The comparison above would pass with any defaults, so these two lines pin them: empty texts,
    // and PutToFTP on.
    QVERIFY(s.FTPServer.isEmpty() && s.FTPLogin.isEmpty() && s.FTPPassword.isEmpty() && s.FTPPath.isEmpty());
    QVERIFY(s.PutToFTP);
}

void TestSettings::roundTripKeepsEveryValue()
{
    ExportSettings s;
    s.FTPServer = QStringLiteral("ftp.example.test:2121");
    // The Cyrillic login and the password full of INI syntax characters would show any loss in
    // encoding or escaping.
    s.FTPLogin = QStringLiteral("автор");
    s.FTPPassword = QStringLiteral("p@ss word;=\"'\\");
    s.FTPPath = QString(); // an empty path is accepted as typed
    s.PutToFTP = false;
    s.encryption = FtpEncryption::Require;
    // 1 + 30 + 1 pairs joined by colons: 32 pairs, 95 characters, the full length the store
    // accepts.
    s.trustedCertificate = QStringLiteral("0A:") + QStringLiteral("B1:").repeated(30) + QStringLiteral("FF");
    store().save(s);
    QCOMPARE(store().load(), s);
    // Forgetting the trust forgets it in the file too.
    s.trustedCertificate.clear();
    s.encryption = FtpEncryption::Off;
    store().save(s);
    QCOMPARE(store().load(), s);

    // The flag must be stored as 0 or 1, not as the words QSettings writes for a bool. A round
    // trip alone would not show the difference.
    QSettings raw(settingsFile(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Export/PutToFTP")).toString(), QStringLiteral("0"));
    s.PutToFTP = true;
    store().save(s);
    QSettings again(settingsFile(), QSettings::IniFormat);
    QCOMPARE(again.value(QStringLiteral("Export/PutToFTP")).toString(), QStringLiteral("1"));
}

void TestSettings::userSettingsLiveUnderQuestara()
{
    // The config home was pointed at a scratch folder before the application started.
    ExportSettings s;
    s.FTPServer = QStringLiteral("host");
    // An empty file name makes the store choose its own location. The key still goes to the
    // scratch folder.
    ExportSettingsStore(QString(), PasswordProtector(keyFile())).save(s);
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Questara.ini");
    QVERIFY2(QFile::exists(expected), qPrintable(expected));
    QCOMPARE(ExportSettingsStore(QString(), PasswordProtector(keyFile())).load().FTPServer, QStringLiteral("host"));
}

// Of these values just "0" switches the option off. Other numbers, text and an empty value leave
// it on, which is also the default.
void TestSettings::putToFTPReadingRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("other number") << "7" << true;
    QTest::newRow("negative") << "-1" << true;
    QTest::newRow("not a number") << "да" << true;
    QTest::newRow("empty") << "" << true;
}

void TestSettings::putToFTPReadingRule()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    writeRaw(settingsFile(), QStringLiteral("PutToFTP"), stored);
    QCOMPARE(store().load().PutToFTP, expected);
}

void TestSettings::encryptionReadingRule_data()
{
    // The key is a column of its own because one row leaves ftpEncryption out of the file. A
    // missing, empty or unknown value falls back to Try, not to Off.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<FtpEncryption>("expected");
    const QString encryption = QStringLiteral("ftpEncryption");
    // A file of an earlier version, with other values but not this one.
    QTest::newRow("earlier version") << QStringLiteral("FTPServer") << "ftp.example.test" << FtpEncryption::Try;
    QTest::newRow("try") << encryption << "try" << FtpEncryption::Try;
    QTest::newRow("require") << encryption << "require" << FtpEncryption::Require;
    // Surrounding spaces and letter case do not count.
    QTest::newRow("off, as a person may write it") << encryption << " OFF " << FtpEncryption::Off;
    QTest::newRow("a caption instead of the key") << encryption << "всегда" << FtpEncryption::Try;
    QTest::newRow("empty") << encryption << "" << FtpEncryption::Try;
}

void TestSettings::encryptionReadingRule()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(FtpEncryption, expected);
    writeRaw(settingsFile(), key, stored);
    QCOMPARE(store().load().encryption, expected);
    // A trusted certificate is only ever a whole fingerprint; anything else trusts nothing.
    writeRaw(settingsFile(), QStringLiteral("ftpTrustedCertificate"), stored);
    QCOMPARE(store().load().trustedCertificate, QString());
}

void TestSettings::passwordIsNeverInTheClear_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << "hunter2-secret";
    QTest::newRow("cyrillic") << "пароль-секрет";
}

void TestSettings::passwordIsNeverInTheClear()
{
    QFETCH(QString, password);
    ExportSettings s;
    s.FTPPassword = password;
    store().save(s);

    const QByteArray raw = fileBytes(settingsFile());
    QVERIFY(!raw.isEmpty());
    QVERIFY(!raw.contains(password.toUtf8()));
    QVERIFY(!raw.contains(password.toLatin1()));
    // An INI writer may turn Cyrillic letters into \x escapes, which the two searches above would
    // not match.
    QVERIFY(!raw.contains(QByteArray("\\x")));  // not even escaped
    QCOMPARE(store().load().FTPPassword, password);

    // The key is the user's alone.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing
    // to group or others. The save above had to make the key file itself, as the folder started
    // empty.
    QCOMPARE(int(st.st_mode & 0777), 0600);

    // Without the key the stored value opens to nothing like the password.
    PasswordProtector stranger(m_dir->filePath(QStringLiteral("other.key")));
    QSettings read(settingsFile(), QSettings::IniFormat);
    QVERIFY(stranger.unprotect(read.value(QStringLiteral("Export/FTPPassword")).toString()) != password);
}

// A value the protector did not write loads as it stands, and the next save replaces it with a
// protected one, so the user need not type the password again.
void TestSettings::clearTextPasswordOfEarlierVersionIsUsedThenProtected()
{
    writeRaw(settingsFile(), QStringLiteral("FTPPassword"), QStringLiteral("old-clear-text"));
    ExportSettings s = store().load();
    QCOMPARE(s.FTPPassword, QStringLiteral("old-clear-text"));

    store().save(s);
    QVERIFY(!fileBytes(settingsFile()).contains("old-clear-text"));
    QCOMPARE(store().load().FTPPassword, QStringLiteral("old-clear-text"));
}

void TestSettings::mangledPasswordNeverStopsTheStart()
{
    ExportSettings s;
    s.FTPPassword = QStringLiteral("secret");
    store().save(s);
    QSettings raw(settingsFile(), QSettings::IniFormat);
    QString stored = raw.value(QStringLiteral("Export/FTPPassword")).toString();
    // 'A' becomes 'B' and anything else becomes 'A', so the value is sure to change while its
    // length stays the same.
    stored[stored.size() / 2] = stored[stored.size() / 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    writeRaw(settingsFile(), QStringLiteral("FTPPassword"), stored);
    // Taken as it stands, like any value of an earlier version.
    QCOMPARE(store().load().FTPPassword, stored);
}

// Written out because the environment must be set before the application object exists and before
// QSettings works out its default paths. The folder is declared first, so it is removed last,
// after the application and the test object are gone.
int main(int argc, char *argv[])
{
    // The user's own settings must never be touched by a test.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
