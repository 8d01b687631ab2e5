#pragma once

#include <QDateTime>
#include <QString>

// Exports are named by the local time they were made, "ddmmyyyy_hhnn", and the latest one is
// found by decoding those names rather than by file times.
namespace ExportStamp {

// "05032027_0907" for 5 March 2027, 09:07.
QString format(const QDateTime &when);

// The file name of an export made at that time: stamp + ".xml".
QString fileName(const QDateTime &when);

// The time a stamp name stands for. An invalid QDateTime (the "0" of this scheme) when the name
// is not stamp + ".xml" in length; throws OperationError when a field is not a number or the
// date or time does not exist.
QDateTime ExportStampToDateTime(const QString &fileName);

}
