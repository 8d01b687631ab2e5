/*
 * Runs the settings editor on a copy, so a cancelled dialog or an empty editor leaves the settings
 * untouched.
 */
#include "core/publish/settingsdialog.h"

#include <algorithm>

namespace SettingsDialog {

bool EditExportSettings(ExportSettings &settings, const SettingsEditor &editor, const QString &databasePath)
{
    // Filled by position: the values must follow the field order of SettingsDialogState, and
    // swapped strings would still compile.
    SettingsDialogState state{settings.FTPServer, settings.FTPPath,      settings.FTPLogin, settings.FTPPassword,
                              settings.encryption, settings.KeptCopies, databasePath};
    if (!editor || !editor(state))
        return false;
    settings.FTPServer = state.FTPServer;
    settings.FTPPath = state.FTPPath;
    settings.FTPLogin = state.FTPLogin;
    settings.FTPPassword = state.FTPPassword;
    settings.encryption = state.encryption;
    settings.KeptCopies = std::max(1, state.KeptCopies);
    return true;
}

}
