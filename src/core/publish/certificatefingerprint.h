#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What identifies a server certificate the author chose to trust: the SHA-256 over the whole
// certificate (as "openssl x509 -noout -fingerprint -sha256" prints it, "AB:CD:…"), and, for
// libcurl's check at every handshake, the SHA-256 pin of its public key.
namespace CertificateFingerprint {

// The DER bytes of the first certificate in PEM text; empty when there is none.
QByteArray derOfPem(const QByteArray &pem);

// The fingerprint of a DER certificate: 32 bytes in upper-case hex pairs joined by colons.
QString of(const QByteArray &der);

// A fingerprint as a person may type or paste it (any case, with or without colons or blanks,
// with openssl's "SHA256 Fingerprint=" in front) in the form of(); nothing when it is not 32
// bytes of hex.
std::optional<QString> normalised(const QString &typed);

// "sha256//<Base64>" over the certificate's subjectPublicKeyInfo, as CURLOPT_PINNEDPUBLICKEY
// takes it; empty when the DER cannot be read as a certificate.
QByteArray publicKeyPin(const QByteArray &der);

}
