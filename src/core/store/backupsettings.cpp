/*
 * Turns the stored setting into a usable count, reading it as text through parseKept.
 */
#include "core/store/backupsettings.h"

#include "core/store/usersettings.h"

#include <algorithm>

namespace BackupSettings {

QString keptKey()
{
    return QStringLiteral("KeptCopies");
}

int parseKept(const QVariant &stored)
{
    bool ok = false;
    const int kept = stored.toString().trimmed().toInt(&ok);
    // For example, " 7 " gives 7, "0" gives 1 and "abc" gives 10.
    return ok ? std::max(kept, 1) : DefaultKept;
}

int keptCopies(const QString &settingsFile)
{
    const auto settings = UserSettings::open(settingsFile);
    settings->beginGroup(QStringLiteral("Export"));
    return parseKept(settings->value(keptKey()));
}

}
