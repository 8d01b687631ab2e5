#pragma once

#include <QString>

// Everything the program keeps on disk sits beside its executable.
namespace AppPaths {

// The executable's folder, without a trailing separator.
QString executableFolder();

// The folder + "/" + name.
QString besideExecutable(const QString &name);

}
