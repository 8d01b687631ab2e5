#pragma once

#include <QString>

// The publishing plug-in, loaded by full path for one publication and released after it. Its
// one function checks the exported document and may leave files for the server in the temporary
// folder; it returns 0, or the number of the document's line at fault.
class Xml2BaseLibrary
{
public:
    // The plug-in of this program: pathFor its executable's folder.
    static QString defaultPath();
    // The plug-in beside an executable in that folder, or, when none is there, the one of an
    // installed program (<prefix>/lib/kvizmara beside <prefix>/bin).
    static QString pathFor(const QString &executableFolder);
    static QString fileName() { return QStringLiteral("xml2base.so"); }

    // dlopen by full path, never through the search path.
    explicit Xml2BaseLibrary(const QString &fullPath);
    ~Xml2BaseLibrary(); // dlclose
    Xml2BaseLibrary(const Xml2BaseLibrary &) = delete;
    Xml2BaseLibrary &operator=(const Xml2BaseLibrary &) = delete;

    bool loaded() const;
    // Whether the library exports "parseXLM".
    bool hasParseXLM() const;
    // Calls parseXLM with both paths as the file system spells them (a single-byte code page
    // would name no file here when a path holds Cyrillic). Only when hasParseXLM().
    int parseXLM(const QString &xmlPath, const QString &tempFolder) const;

private:
    void *m_handle = nullptr;
    using ParseXlm = int (*)(const char *, const char *);
    ParseXlm m_parse = nullptr;
};
