/*
 * Writes a moment as a fixed-width, day-first file name and reads such a name back by character
 * position; seconds are dropped, so exports made within one minute share a name.
 */
#include "core/publish/exportstamp.h"

#include "core/store/databaseerror.h"

namespace ExportStamp {

QString format(const QDateTime &when)
{
    return when.toString(QStringLiteral("ddMMyyyy_HHmm"));
}

QString fileName(const QDateTime &when)
{
    return format(when) + QStringLiteral(".xml");
}

QDateTime ExportStampToDateTime(const QString &name)
{
    // "ddmmyyyy_hhnn.xml"
    if (name.size() != 17)
        return QDateTime();
    auto field = [&](int from, int length) {
        bool ok = false;
        const QString text = name.mid(from, length);
        const int value = text.toInt(&ok);
        // Only plain digits: a sign or a blank is no number in a stamp.
        if (!ok || text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-')) || text.contains(QLatin1Char(' ')))
            throw OperationError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    };
    // "05032027_0907.xml" gives 2027, 3 and 5 here, then 9 and 7 from past the underscore.
    const QDate date(field(4, 4), field(2, 2), field(0, 2));
    const QTime time(field(9, 2), field(11, 2));
    // "31022027_0907.xml" has numeric fields but names no real day, so it ends here.
    if (!date.isValid() || !time.isValid())
        throw OperationError(QStringLiteral("Invalid argument to date encode: %1").arg(name));
    return QDateTime(date, time);
}

}
