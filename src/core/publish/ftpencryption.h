#pragma once

#include <QList>
#include <QString>

#include <optional>

// Whether the FTP session is encrypted (explicit TLS, "AUTH TLS"): whenever the server offers
// it, always (a server without it is refused before the login is sent), or never.
enum class FtpEncryption { Try, Require, Off };

namespace FtpEncryptionNames {

// In the order the settings window lists them.
QList<FtpEncryption> all();

// "try", "require", "off": how the settings file and the command line spell the choice.
QString key(FtpEncryption encryption);
std::optional<FtpEncryption> fromKey(const QString &key);

// What the settings window shows: "если сервер умеет", "всегда", "никогда".
QString caption(FtpEncryption encryption);

}
