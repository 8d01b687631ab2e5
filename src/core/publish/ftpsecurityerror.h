#pragma once

#include "core/store/databaseerror.h"

// A server the client would not log in to because the session could not be made safe: it offers
// no encryption though encryption was required, or its certificate did not verify (and is not the
// one the author trusts). The login and the password were not sent.
class FtpSecurityError : public OperationError
{
public:
    enum class Kind { EncryptionUnavailable, CertificateRefused };

    FtpSecurityError(Kind kind, const QString &text, const QString &reason = QString(),
                     const QString &fingerprint = QString())
        : OperationError(text), m_kind(kind), m_reason(reason), m_fingerprint(fingerprint)
    {
    }

    Kind kind() const { return m_kind; }
    // Why the certificate was refused, in a few words ("сертификат подписан сам собой").
    QString reason() const { return m_reason; }
    // The refused certificate's fingerprint, to be shown only where the author is asked whether
    // to trust it; empty when the certificate could not be fetched.
    QString fingerprint() const { return m_fingerprint; }

private:
    Kind m_kind;
    QString m_reason;
    QString m_fingerprint;
};
