/*
 * Makes the runner's PHP files from an exported document, one style sheet for each. outputName()
 * maps a resource name to its file, transform() converts and saves, and the other two functions
 * call it for the whole list or for the latest export in a folder.
 */
#include "core/publish/runnersources.h"

#include "core/publish/latestexport.h"
#include "core/publish/tpresentationconverter.h"
#include "core/store/databaseerror.h"

#include <QDir>

namespace RunnerSources {

namespace {

struct Output
{
    // Must be in lower case, since it is searched for in the lowered resource name.
    const char *key;
    const char *file;
};

// Searched in this order; a later key found overrides an earlier one.
constexpr Output Outputs[] = {
    {"transformcomparer", "Comparer.php"},
    {"transformdbutils", "DBUtils.php"},
    {"transforminterpreter", "Interpreter.php"},
    {"transformscaleprovider", "ScaleProvider.php"},
};

}

QStringList resourceNames()
{
    return {QStringLiteral("TRANSFORMCOMPARER_XSL"), QStringLiteral("TRANSFORMDBUTILS_XSL"),
            QStringLiteral("TRANSFORMINTERPRETER_XSL"), QStringLiteral("TRANSFORMSCALEPROVIDER_XSL")};
}

QString outputName(const QString &resourceName)
{
    // "TRANSFORMDBUTILS_XSL" becomes "transformdbutils_xsl", which contains the key
    // "transformdbutils" and so gives "DBUtils.php".
    const QString lower = resourceName.toLower();
    QString name;
    for (const Output &output : Outputs) {
        if (lower.contains(QLatin1String(output.key)))
            name = QString::fromLatin1(output.file);
    }
    return name;
}

QString transform(const QString &xmlPath, const QString &resourceName, const QString &outFolder)
{
    const QString name = outputName(resourceName);
    // An unknown name is stopped here, before a converter is made or a path without a file name is
    // built.
    if (name.isEmpty())
        throw OperationError(QStringLiteral("Неизвестный ресурс \"%1\"").arg(resourceName));
    TPresentationConverter converter(resourceName);
    const QString path = QDir(outFolder).filePath(name);
    converter.convertFileTo(xmlPath, path);
    return path;
}

QStringList transformAll(const QString &xmlPath, const QString &outFolder)
{
    QStringList written;
    // The first failure throws out of the loop; files written before it stay in outFolder.
    for (const QString &resource : resourceNames())
        written << transform(xmlPath, resource, outFolder);
    return written;
}

QString TransformLatestExport(const QString &folder, const QString &resourceName)
{
    const QString latest = LatestExport::in(folder);
    if (latest.isEmpty())
        return QString();
    return transform(latest, resourceName, folder);
}

}
