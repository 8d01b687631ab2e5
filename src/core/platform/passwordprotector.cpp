/*
 * Encrypts a short secret into Base64 text and back with libsodium's secretbox, using a key kept
 * in a file. protect() reads that key or creates it, then joins the mark, a random nonce and the
 * authenticated ciphertext into one blob. unprotect() has open() take the blob apart in the same
 * order and falls back to its input when any step fails. The layout is known only to protect() and
 * open(), so the two must change together.
 */
#include "core/platform/passwordprotector.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace {

const QByteArray Mark("KVZP1");

bool sodiumReady()
{
    // sodium_init() gives 0 on the first call and 1 when already initialised; only a negative
    // result is a failure, and it is remembered too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte more than a key has, so an overlong file fails the size check instead of
    // being silently cut to a valid length.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

// Writes a fresh key with O_EXCL and mode 0600, so it is never readable by others even for a
// moment; when another process won the race, its key is the one used.
std::optional<QByteArray> makeKey(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A file of the wrong length also ends here: it is not overwritten, readKey() rejects it
    // again, and protect() returns an empty text.
    if (fd < 0)
        return readKey(path);
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
    ::close(fd);
    // A partly written file must go, or O_EXCL would refuse every later attempt to make a key.
    if (!written) {
        ::unlink(native.constData());
        return std::nullopt;
    }
    return key;
}

std::optional<QByteArray> open(const QString &stored, const QString &keyFile)
{
    if (stored.isEmpty() || !sodiumReady())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &blob = *decoded;
    // The mark takes 5 bytes and the nonce 24, so the ciphertext starts at byte 29; with its
    // 16-byte authentication tag, the shortest blob accepted is 45 bytes.
    const qsizetype header = Mark.size() + crypto_secretbox_NONCEBYTES;
    if (!blob.startsWith(Mark) || blob.size() < header + qsizetype(crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto key = readKey(keyFile);
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData() + Mark.size());
    const auto *cipher = reinterpret_cast<const unsigned char *>(blob.constData() + header);
    const qsizetype cipherLength = blob.size() - header;
    QByteArray plain(cipherLength - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), cipher,
                                   static_cast<unsigned long long>(cipherLength), nonce,
                                   reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        return std::nullopt;
    return plain;
}

}

PasswordProtector::PasswordProtector(const QString &keyFile)
    : m_keyFile(keyFile.isEmpty() ? defaultKeyFile() : keyFile)
{
}

QString PasswordProtector::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Questara/export-secret.key");
}

QString PasswordProtector::protect(const QString &secret) const
{
    if (secret.isEmpty() || !sodiumReady())
        return QString();
    auto key = readKey(m_keyFile);
    if (!key)
        key = makeKey(m_keyFile);
    if (!key)
        return QString();

    const QByteArray plain = secret.toUtf8();
    QByteArray blob = Mark;
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    // A nonce must not repeat under one key, so each call draws a new one, and equal secrets give
    // different texts. It needs no secrecy and travels in the blob.
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    blob += nonce;
    QByteArray cipher(plain.size() + qsizetype(crypto_secretbox_MACBYTES), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(cipher.data()),
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(key->constData()));
    blob += cipher;
    sodium_memzero(key->data(), size_t(key->size()));
    return QString::fromLatin1(blob.toBase64());
}

QString PasswordProtector::unprotect(const QString &stored) const
{
    const auto plain = open(stored, m_keyFile);
    return plain ? QString::fromUtf8(*plain) : stored;
}
