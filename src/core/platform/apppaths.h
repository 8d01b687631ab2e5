#pragma once

#include <QString>

// Where the program finds itself and keeps its data. A copy that runs from a folder its user
// may write to (the build tree, a portable copy) keeps everything beside its executable; an
// installed program keeps the author's data in the user's own data folder.
namespace AppPaths {

// The executable's folder, without a trailing separator.
QString executableFolder();

// The folder + "/" + name.
QString besideExecutable(const QString &name);

// True when the executable runs from an installed prefix: its plug-ins lie in lib/kvizmara next
// to the bin folder.
bool runsInstalled(const QString &executableFolder);

// The user's data root: $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
QString userDataHome();

// The folder of the database, the export, the reports and the copies for a program running from
// executableFolder: that folder itself when the program is not installed and may write there,
// otherwise userDataHome/kvizmara.
QString dataFolderFor(const QString &executableFolder, const QString &userDataHome);

// dataFolderFor this program, created when it is missing.
QString dataFolder();

// dataFolder() + "/" + name.
QString inDataFolder(const QString &name);

}
