#pragma once

#include "core/publish/exportsettings.h"

#include <functional>

// What the settings dialog shows and gives back: the server, its folder, the login and the
// password, whether the session is encrypted, and how many copies of the database are kept.
struct SettingsDialogState
{
    QString FTPServer;
    QString FTPPath;
    QString FTPLogin;
    QString FTPPassword;
    FtpEncryption encryption = FtpEncryption::Try;
    int KeptCopies = BackupSettings::DefaultKept;
    // Where the open database lives: shown so an author can find the file, never edited.
    QString databasePath;
};

// Shows the dialog over the state; true only when the person chose "Сохранить".
using SettingsEditor = std::function<bool(SettingsDialogState &)>;

namespace SettingsDialog {

// "Настройки": the settings shown through editor; on "Сохранить" the edited values go into
// settings (whether an export publishes stays as the export dialog left it) and true is given;
// otherwise settings stay as they were. Fewer copies than one are kept as one.
bool EditExportSettings(ExportSettings &settings, const SettingsEditor &editor,
                        const QString &databasePath = QString());

}
