/*
 * Maps each encryption choice to its key and its caption; fromKey searches all() through key(), so
 * reading and writing share one spelling.
 */
#include "core/publish/ftpencryption.h"

namespace FtpEncryptionNames {

QList<FtpEncryption> all()
{
    // fromKey tries only the choices listed here, so one left out could not be read back.
    return {FtpEncryption::Try, FtpEncryption::Require, FtpEncryption::Off};
}

QString key(FtpEncryption encryption)
{
    switch (encryption) {
    case FtpEncryption::Require:
        return QStringLiteral("require");
    case FtpEncryption::Off:
        return QStringLiteral("off");
    case FtpEncryption::Try:
        break;
    }
    return QStringLiteral("try");
}

std::optional<FtpEncryption> fromKey(const QString &text)
{
    // " Require " matches "require"; blank text matches no key and gives nullopt.
    const QString wanted = text.trimmed().toLower();
    for (const FtpEncryption encryption : all()) {
        if (key(encryption) == wanted)
            return encryption;
    }
    return std::nullopt;
}

QString caption(FtpEncryption encryption)
{
    switch (encryption) {
    case FtpEncryption::Require:
        return QStringLiteral("всегда");
    case FtpEncryption::Off:
        return QStringLiteral("никогда");
    case FtpEncryption::Try:
        break;
    }
    return QStringLiteral("если сервер умеет");
}

}
