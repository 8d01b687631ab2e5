#include "core/platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppPaths {

QString executableFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString besideExecutable(const QString &name)
{
    return executableFolder() + QLatin1Char('/') + name;
}

bool runsInstalled(const QString &executableFolder)
{
    return QFileInfo(executableFolder + QStringLiteral("/../lib/kvizmara")).isDir();
}

QString userDataHome()
{
    // The base directory rules ignore a relative value.
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString dataFolderFor(const QString &executableFolder, const QString &userDataHome)
{
    // An installed program's folder may be writable (a prefix owned by its user, or root), yet
    // the author's months of work do not belong among the program's files.
    if (!runsInstalled(executableFolder) && QFileInfo(executableFolder).isWritable())
        return QDir::cleanPath(executableFolder);
    return QDir::cleanPath(userDataHome + QStringLiteral("/kvizmara"));
}

QString dataFolder()
{
    const QString folder = dataFolderFor(executableFolder(), userDataHome());
    QDir().mkpath(folder);
    return folder;
}

QString inDataFolder(const QString &name)
{
    return dataFolder() + QLatin1Char('/') + name;
}

}
