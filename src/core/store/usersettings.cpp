/*
 * Gives the caller sole ownership of a settings object, in INI format either way.
 */
#include "core/store/usersettings.h"

namespace UserSettings {

std::unique_ptr<QSettings> open(const QString &file)
{
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    // With no application name, QSettings uses the organisation-wide file.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Questara"));
}

}
