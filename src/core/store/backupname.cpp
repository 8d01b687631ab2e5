#include "core/store/backupname.h"

#include <QRegularExpression>

#include <tuple>

namespace {

const QString StampFormat = QStringLiteral("ddMMyyyy_HHmmss");

}

BackupName::BackupName(const QDateTime &stamp, int number)
    // A name keeps whole seconds only.
    : m_stamp(stamp.date(), QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()))
    , m_number(number)
{
}

std::optional<BackupName> BackupName::parse(const QString &fileName)
{
    // The number starts at 2 and has no leading zero, so that one copy has exactly one name.
    static const QRegularExpression pattern(
        QStringLiteral("^database-(\\d{8}_\\d{6})(?:-([2-9]|[1-9]\\d+))?\\.abs$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime stamp = QDateTime::fromString(match.captured(1), StampFormat);
    if (!stamp.isValid())
        return std::nullopt;
    bool ok = true;
    const int number = match.hasCaptured(2) ? match.captured(2).toInt(&ok) : 1;
    if (!ok)
        return std::nullopt;
    return BackupName(stamp, number);
}

QString BackupName::fileName() const
{
    QString name = QStringLiteral("database-") + m_stamp.toString(StampFormat);
    if (m_number > 1)
        name += QLatin1Char('-') + QString::number(m_number);
    return name + QStringLiteral(".abs");
}

bool BackupName::sameSecond(const BackupName &other) const
{
    return m_stamp.date() == other.m_stamp.date() && m_stamp.time() == other.m_stamp.time();
}

bool BackupName::operator<(const BackupName &other) const
{
    // Compared as written: a name carries no time zone, so neither does the order.
    return std::tuple(m_stamp.date(), m_stamp.time(), m_number)
           < std::tuple(other.m_stamp.date(), other.m_stamp.time(), other.m_number);
}
