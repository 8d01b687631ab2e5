#pragma once

#include <QString>
#include <QStringList>

// The four classes of the web runner that depend on the test, each made by one style sheet from
// an exported document and saved as the runner reads them: windows-1251, CR LF.
namespace RunnerSources {

// The style sheets' resource names in the order a publication makes them.
QStringList resourceNames();

// "Comparer.php" for "TRANSFORMCOMPARER_XSL", and so on; the last key found in the name decides.
QString outputName(const QString &resourceName);

// Converts the document at xmlPath with the style sheet of resourceName and saves the result in
// outFolder under its output name, replacing an older file. Returns the path written. Throws
// OperationError when the document cannot be read or converted or the file cannot be written.
QString transform(const QString &xmlPath, const QString &resourceName, const QString &outFolder);

// All four into outFolder; the paths written.
QStringList transformAll(const QString &xmlPath, const QString &outFolder);

// One class from the latest export in folder, saved into the same folder; nothing when folder holds
// no document with a stamp name. The path written, or empty.
QString TransformLatestExport(const QString &folder, const QString &resourceName);

}
