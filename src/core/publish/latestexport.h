#pragma once

#include <QString>

// The export a report or a publication works from: the document whose stamp name is the latest,
// whatever the file times say.
namespace LatestExport {

// The full path of that document in folder, or empty when no document there has a stamp name.
// Names that are no date are passed over; of two equal stamps the first listed is kept.
QString in(const QString &folder);

// Whether folder holds any document at all, stamp name or not.
bool anyDocumentIn(const QString &folder);

}
