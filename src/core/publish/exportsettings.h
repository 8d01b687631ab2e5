#pragma once

#include "core/publish/ftpencryption.h"
#include "core/store/backupsettings.h"

#include <QString>

// Where publishing uploads to and whether it does, and how many copies of the database are kept
// ("Хранить копий"). No built-in server, login or password: every text defaults to empty.
// Encryption is used whenever the server offers it unless the author chose otherwise; a server
// certificate that does not verify is taken only when it is the one the author trusted, by its
// fingerprint.
struct ExportSettings
{
    QString FTPServer;
    QString FTPLogin;
    QString FTPPassword;
    QString FTPPath;
    bool PutToFTP = true;
    int KeptCopies = BackupSettings::DefaultKept;
    FtpEncryption encryption = FtpEncryption::Try;
    QString trustedCertificate{};

    bool operator==(const ExportSettings &) const = default;
};
