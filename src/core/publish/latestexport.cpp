/*
 * Picks an export by the date in its file name: in() parses the name of each XML document and
 * keeps the latest.
 */
#include "core/publish/latestexport.h"

#include "core/publish/exportstamp.h"
#include "core/store/databaseerror.h"

#include <QDateTime>
#include <QDir>

namespace LatestExport {

namespace {

QStringList documents(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System);
}

}

QString in(const QString &folder)
{
    QDateTime latest;
    QString latestName;
    for (const QString &name : documents(folder)) {
        QDateTime when;
        try {
            when = ExportStamp::ExportStampToDateTime(name);
        } catch (const OperationError &) {
            continue;
        }
        // An invalid latest means nothing is kept yet, so the first valid date gets in; after that
        // only a strictly later one replaces it.
        if (when.isValid() && (!latest.isValid() || when > latest)) {
            latest = when;
            latestName = name;
        }
    }
    return latestName.isEmpty() ? QString() : QDir(folder).filePath(latestName);
}

bool anyDocumentIn(const QString &folder)
{
    return !documents(folder).isEmpty();
}

}
