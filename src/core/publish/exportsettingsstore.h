#pragma once

#include <QByteArray>

#include "core/publish/exportsettings.h"
#include "core/platform/passwordprotector.h"

#include <QString>

// The per-user values under organisation "Questara", group "Export". Reading never fails
// loudly: a missing or odd value gives its default.
class ExportSettingsStore
{
public:
    // settingsFile empty: the user's own settings; a path: that file (tests, tools).
    explicit ExportSettingsStore(const QString &settingsFile = QString(),
                                 const PasswordProtector &protector = PasswordProtector());

    ExportSettings load() const;
    void save(const ExportSettings &settings) const;

    // Where the window's place is kept: the same file, its own group. Empty byte arrays when
    // none was kept yet.
    struct WindowPlacement
    {
        QByteArray geometry;
        QByteArray splitter;
    };
    WindowPlacement loadWindowPlacement() const;
    void saveWindowPlacement(const WindowPlacement &placement) const;

    // "PutToFTP" is stored as "1"/"0"; any integer but 0 is true, and text that is no number
    // counts as the default, true.
    static bool parsePutToFTP(const QString &stored);
    // "try", "require" or "off"; anything else, a file of an earlier version without the value
    // included, is the default, Try.
    static FtpEncryption parseEncryption(const QString &stored);

private:
    QString m_settingsFile;
    PasswordProtector m_protector;
};
