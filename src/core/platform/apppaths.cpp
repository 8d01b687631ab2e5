#include "core/platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>

namespace AppPaths {

QString executableFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString besideExecutable(const QString &name)
{
    return executableFolder() + QLatin1Char('/') + name;
}

}
