#pragma once

#include "core/store/backupsettings.h"

#include <QString>

// Where publishing uploads to and whether it does, and how many copies of the database are kept
// ("Хранить копий"). No built-in server, login or password: every text defaults to empty.
struct ExportSettings
{
    QString FTPServer;
    QString FTPLogin;
    QString FTPPassword;
    QString FTPPath;
    bool PutToFTP = true;
    int KeptCopies = BackupSettings::DefaultKept;

    bool operator==(const ExportSettings &) const = default;
};
