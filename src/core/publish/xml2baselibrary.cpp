#include "core/publish/xml2baselibrary.h"

#include "core/platform/apppaths.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

QString Xml2BaseLibrary::defaultPath()
{
    return pathFor(AppPaths::executableFolder());
}

QString Xml2BaseLibrary::pathFor(const QString &executableFolder)
{
    // Beside the executable in the build tree and a portable copy; an installed program keeps
    // its plug-in in lib/kvizmara next to the bin folder it runs from.
    const QString beside = executableFolder + QLatin1Char('/') + fileName();
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../lib/kvizmara/") + fileName());
    if (!QFile::exists(beside) && QFile::exists(installed))
        return installed;
    return beside;
}

Xml2BaseLibrary::Xml2BaseLibrary(const QString &fullPath)
{
    // A bare or relative name would make dlopen search the library path (and an empty one would
    // give the program itself): only a full path names the plug-in meant.
    if (fullPath.isEmpty() || !QDir::isAbsolutePath(fullPath))
        return;
    m_handle = dlopen(QFile::encodeName(fullPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle)
        m_parse = reinterpret_cast<ParseXlm>(dlsym(m_handle, "parseXLM"));
}

Xml2BaseLibrary::~Xml2BaseLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

bool Xml2BaseLibrary::loaded() const
{
    return m_handle != nullptr;
}

bool Xml2BaseLibrary::hasParseXLM() const
{
    return m_parse != nullptr;
}

int Xml2BaseLibrary::parseXLM(const QString &xmlPath, const QString &tempFolder) const
{
    Q_ASSERT(m_parse);
    // Without the function there is nothing that could say the document is sound.
    if (!m_parse)
        return 1;
    return m_parse(QFile::encodeName(xmlPath).constData(), QFile::encodeName(tempFolder).constData());
}
