#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Certificates made with openssl for one test, in a scratch folder of their own: an authority of
// the test's own, certificates for 127.0.0.1 it signed or nobody vouches for, and one it signed
// for another host name. Each lives two days.
class TestCertificates
{
public:
    enum class Kind {
        Signed,               // by the authority, for 127.0.0.1 (EC key)
        SignedForAnotherName, // by the authority, for elsewhere.invalid
        SelfSigned,           // for 127.0.0.1, by its own key (RSA key)
        OtherSelfSigned       // another one like it (EC key)
    };

    TestCertificates();

    // False when openssl failed; failure() then says why.
    bool isReady() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    // PEM files.
    QString authority() const;
    QString certificate(Kind kind) const;
    QString key(Kind kind) const;

    // The SHA-256 fingerprint as openssl itself prints it ("AB:CD:…").
    QString fingerprint(Kind kind) const;

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    bool openssl(const QStringList &arguments, QString *out = nullptr);

    QTemporaryDir m_folder;
    QString m_failure;
    QMap<Kind, QString> m_fingerprints;
};
