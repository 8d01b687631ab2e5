/*
 * Moves the export settings and the window placement between plain structs and one settings store,
 * each in a group of its own. Loading passes the less predictable values through parsers that turn
 * missing or unreadable text into defaults, and saving writes forms those parsers read back. The
 * password passes through m_protector in both directions. Each call opens the store anew, and the
 * object keeps no values between calls.
 */
#include "core/publish/exportsettingsstore.h"

#include "core/publish/certificatefingerprint.h"

#include "core/store/backupsettings.h"
#include "core/store/usersettings.h"

namespace {

const QString Group = QStringLiteral("Export");
const QString WindowGroup = QStringLiteral("Window");
const QString EncryptionKey = QStringLiteral("ftpEncryption");
const QString TrustedCertificateKey = QStringLiteral("ftpTrustedCertificate");

}

// The protector is copied into a member, so the default argument's temporary may end with the
// constructor call.
ExportSettingsStore::ExportSettingsStore(const QString &settingsFile, const PasswordProtector &protector)
    : m_settingsFile(settingsFile), m_protector(protector)
{
}

bool ExportSettingsStore::parsePutToFTP(const QString &stored)
{
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    // Only a readable zero switches publishing off: "0" and " 0 " give false, while "-1", "yes"
    // and an empty text give true.
    return !ok || value != 0;
}

FtpEncryption ExportSettingsStore::parseEncryption(const QString &stored)
{
    return FtpEncryptionNames::fromKey(stored).value_or(FtpEncryption::Try);
}

ExportSettings ExportSettingsStore::load() const
{
    auto settings = UserSettings::open(m_settingsFile);
    // Keys up to endGroup() are relative to this group, the one from BackupSettings::keptKey()
    // included, so save() must open the same group to be read back.
    settings->beginGroup(Group);
    ExportSettings result;
    result.FTPServer = settings->value(QStringLiteral("FTPServer")).toString();
    result.FTPLogin = settings->value(QStringLiteral("FTPLogin")).toString();
    result.FTPPassword = m_protector.unprotect(settings->value(QStringLiteral("FTPPassword")).toString());
    result.FTPPath = settings->value(QStringLiteral("FTPPath")).toString();
    const QVariant put = settings->value(QStringLiteral("PutToFTP"));
    result.PutToFTP = put.isValid() ? parsePutToFTP(put.toString()) : true;
    result.KeptCopies = BackupSettings::parseKept(settings->value(BackupSettings::keptKey()));
    result.encryption = parseEncryption(settings->value(EncryptionKey).toString());
    // A damaged fingerprint becomes empty, which means that no certificate is trusted; a sound one
    // is respelled in the form of CertificateFingerprint::of().
    result.trustedCertificate =
        CertificateFingerprint::normalised(settings->value(TrustedCertificateKey).toString()).value_or(QString());
    settings->endGroup();
    return result;
}

void ExportSettingsStore::save(const ExportSettings &s) const
{
    auto settings = UserSettings::open(m_settingsFile);
    settings->beginGroup(Group);
    settings->setValue(QStringLiteral("FTPServer"), s.FTPServer);
    settings->setValue(QStringLiteral("FTPLogin"), s.FTPLogin);
    settings->setValue(QStringLiteral("FTPPassword"), m_protector.protect(s.FTPPassword));
    settings->setValue(QStringLiteral("FTPPath"), s.FTPPath);
    settings->setValue(QStringLiteral("PutToFTP"), s.PutToFTP ? QStringLiteral("1") : QStringLiteral("0"));
    // The count goes through the same parser as in load(), so both directions apply one rule to
    // it.
    settings->setValue(BackupSettings::keptKey(), QString::number(BackupSettings::parseKept(s.KeptCopies)));
    settings->setValue(EncryptionKey, FtpEncryptionNames::key(s.encryption));
    // An empty fingerprint has to delete the key: merely skipping the write would leave the
    // formerly trusted certificate in the store, and the next load() would bring it back.
    if (s.trustedCertificate.isEmpty())
        settings->remove(TrustedCertificateKey);
    else
        settings->setValue(TrustedCertificateKey, s.trustedCertificate);
    settings->endGroup();
    settings->sync();
}

ExportSettingsStore::WindowPlacement ExportSettingsStore::loadWindowPlacement() const
{
    auto settings = UserSettings::open(m_settingsFile);
    settings->beginGroup(WindowGroup);
    WindowPlacement placement;
    placement.geometry = settings->value(QStringLiteral("Geometry")).toByteArray();
    placement.splitter = settings->value(QStringLiteral("Splitter")).toByteArray();
    settings->endGroup();
    return placement;
}

void ExportSettingsStore::saveWindowPlacement(const WindowPlacement &placement) const
{
    auto settings = UserSettings::open(m_settingsFile);
    // The separate group lets the placement be saved without rewriting the export values, and
    // save() in turn leaves the placement alone.
    settings->beginGroup(WindowGroup);
    settings->setValue(QStringLiteral("Geometry"), placement.geometry);
    settings->setValue(QStringLiteral("Splitter"), placement.splitter);
    settings->endGroup();
    settings->sync();
}
