/*
 * Reduces a certificate to short texts that can be compared: a hash of the whole DER, and a pin
 * over its public key alone. derOfPem() yields the DER that of() and publicKeyPin() take, and
 * normalised() brings typed text to the exact spelling of of(), so plain string equality is
 * enough. The pin needs the key's place inside the certificate, which a small bounds-checked DER
 * reader finds by stepping from one field to the next.
 */
#include "core/publish/certificatefingerprint.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

const QByteArray PemBegin("-----BEGIN CERTIFICATE-----");
const QByteArray PemEnd("-----END CERTIFICATE-----");

// One DER element: its tag, and where its content and the whole element end.
struct Element
{
    unsigned char tag = 0;
    // All three are offsets into the whole buffer. The first child of an element begins at
    // content, and its next sibling at end, one past the last byte.
    qsizetype start = 0;
    qsizetype content = 0;
    qsizetype end = 0;
};

// The element at position in der, not reaching past limit; nothing when the bytes are no DER.
// Certificates use only one-byte tags and definite lengths of up to four bytes.
std::optional<Element> elementAt(const QByteArray &der, qsizetype position, qsizetype limit)
{
    // The tag and the first length byte must both fit; this also stops a walk that has used up its
    // parent, where position equals limit.
    if (position + 2 > limit)
        return std::nullopt;
    Element e;
    e.start = position;
    e.tag = static_cast<unsigned char>(der.at(position));
    if ((e.tag & 0x1f) == 0x1f)
        return std::nullopt;
    const auto first = static_cast<unsigned char>(der.at(position + 1));
    qsizetype length = 0;
    qsizetype cursor = position + 2;
    // Below 0x80 the byte is the length itself; otherwise its low seven bits count the big-endian
    // length bytes that follow. So 82 03 10 means two bytes and a length of 0x0310, or 784. A
    // count of zero is the indefinite form, which DER forbids.
    if (first < 0x80) {
        length = first;
    } else {
        const int bytes = first & 0x7f;
        if (bytes == 0 || bytes > 4 || cursor + bytes > limit)
            return std::nullopt;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | static_cast<unsigned char>(der.at(cursor++));
    }
    e.content = cursor;
    e.end = cursor + length;
    if (e.end > limit)
        return std::nullopt;
    return e;
}

// These are whole tag bytes, with the constructed bit 0x20 included: 0x10 + 0x20 for a sequence,
// 0x80 + 0x20 for context tag 0.
constexpr unsigned char Sequence = 0x30;
constexpr unsigned char Integer = 0x02;
constexpr unsigned char ExplicitVersion = 0xa0;

// Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber,
// signature, issuer, validity, subject, subjectPublicKeyInfo, … }, … }
std::optional<Element> subjectPublicKeyInfo(const QByteArray &der)
{
    const auto certificate = elementAt(der, 0, der.size());
    if (!certificate || certificate->tag != Sequence)
        return std::nullopt;
    const auto tbs = elementAt(der, certificate->content, certificate->end);
    if (!tbs || tbs->tag != Sequence)
        return std::nullopt;
    auto field = elementAt(der, tbs->content, tbs->end);
    // Version 1 certificates omit the version, so their first field is already the serial number.
    if (field && field->tag == ExplicitVersion)
        field = elementAt(der, field->end, tbs->end);
    if (!field || field->tag != Integer)
        return std::nullopt;
    // signature, issuer, validity, subject, then the key.
    for (int i = 0; i < 5; ++i) {
        // Each pass moves to the next sibling within tbs; the fifth leaves field on the key.
        field = elementAt(der, field->end, tbs->end);
        if (!field || field->tag != Sequence)
            return std::nullopt;
    }
    return field;
}

}

namespace CertificateFingerprint {

QByteArray derOfPem(const QByteArray &pem)
{
    const qsizetype begin = pem.indexOf(PemBegin);
    if (begin < 0)
        return QByteArray();
    const qsizetype body = begin + PemBegin.size();
    const qsizetype end = pem.indexOf(PemEnd, body);
    if (end < 0)
        return QByteArray();
    // simplified() turns line breaks into single spaces and replace() drops those; the strict
    // decoder would otherwise reject the body at its first line break.
    const auto decoded = QByteArray::fromBase64Encoding(pem.mid(body, end - body).simplified().replace(' ', ""),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

QString of(const QByteArray &der)
{
    const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

std::optional<QString> normalised(const QString &typed)
{
    QString text = typed.trimmed();
    static const QRegularExpression opensslPrefix(QStringLiteral("^sha-?256\\s*fingerprint\\s*=\\s*"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // The prefix has letters outside the hex range, so left in place it would fail the 64-digit
    // check below.
    text.remove(opensslPrefix);
    static const QRegularExpression separators(QStringLiteral("[:\\s]"));
    text.remove(separators);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    // Going through the bytes regroups the digits, so "ab01…" comes out as "AB:01:…".
    return QString::fromLatin1(QByteArray::fromHex(text.toLatin1()).toHex(':').toUpper());
}

QByteArray publicKeyPin(const QByteArray &der)
{
    const auto key = subjectPublicKeyInfo(der);
    if (!key)
        return QByteArray();
    // The hash starts at the element's tag, not at its content, because libcurl's pin covers the
    // complete DER structure of the key.
    const QByteArray digest = QCryptographicHash::hash(der.mid(key->start, key->end - key->start),
                                                       QCryptographicHash::Sha256);
    return QByteArray("sha256//") + digest.toBase64();
}

}
