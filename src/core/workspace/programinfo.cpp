/*
 * Gathers the program's version, the database path and the versions of its libraries into one
 * value, and turns that value into text. The gathering step asks the libraries; the text step only
 * reads the stored fields, so it shows what was true when they were filled.
 */
#include "core/workspace/programinfo.h"

#include <QtGlobal>

#include <cstdio>

#include <curl/curl.h>
#include <jpeglib.h>
#include <libxml/globals.h>
#include <libxslt/xslt.h>
#include <sodium.h>
#include <sqlite3.h>

namespace {

// libxml2 and libxslt give their running version as one number: 20914 is 2.9.14.
QString dotted(int packed)
{
    // Each part below the major one takes two decimal digits: 10135 gives 1, then 101 % 100 = 1,
    // then 35, so 1.1.35.
    return QStringLiteral("%1.%2.%3").arg(packed / 10000).arg(packed / 100 % 100).arg(packed % 100);
}

}

QString ProgramInfo::buildVersion()
{
    return QStringLiteral(KV_VERSION);
}

ProgramInfo ProgramInfo::gather(const QString &databasePath)
{
    ProgramInfo info;
    info.version = buildVersion();
    info.databasePath = databasePath;
    // libxml2 gives its number as text, hence toInt(); text that is not wholly a number becomes 0
    // and shows as 0.0.0.
    info.libraries = {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion())},
        {QStringLiteral("libxml2"), dotted(QByteArray(xmlParserVersion).toInt())},
        {QStringLiteral("libxslt"), dotted(xsltLibxsltVersion)},
        {QStringLiteral("libcurl"), QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version)},
        // libjpeg has no call that tells the loaded version; the one built against stands.
        {QStringLiteral("libjpeg"), QString::number(JPEG_LIB_VERSION)},
        {QStringLiteral("libsodium"), QString::fromLatin1(sodium_version_string())},
    };
    return info;
}

QString ProgramInfo::text() const
{
    QStringList lines{QStringLiteral("Квизмара %1").arg(version),
                      QStringLiteral("База данных: %1").arg(databasePath), QString(),
                      QStringLiteral("Библиотеки:")};
    for (const auto &[name, libraryVersion] : libraries)
        lines << QStringLiteral("%1 %2").arg(name, libraryVersion);
    return lines.join(QLatin1Char('\n'));
}
