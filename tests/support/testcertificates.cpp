/*
 * Makes a small set of keys and certificates by running the openssl program in a scratch folder.
 * The constructor does all the work: first the authority, then the certificates that need its key,
 * then the self-signed ones, and last a fingerprint of each certificate but the authority's. The
 * first failure stops it and leaves its text in m_failure, which is what isReady() looks at. The
 * accessors only build paths or look up stored values, so ask isReady() before using them.
 */
#include "testcertificates.h"

#include <QFile>
#include <QProcess>

namespace {

// The file name without its ending; the constructor and the accessors both go through it, so the
// files made and the paths given out agree.
QString baseName(TestCertificates::Kind kind)
{
    switch (kind) {
    case TestCertificates::Kind::Signed:
        return QStringLiteral("signed");
    case TestCertificates::Kind::SignedForAnotherName:
        return QStringLiteral("elsewhere");
    case TestCertificates::Kind::SelfSigned:
        return QStringLiteral("self");
    case TestCertificates::Kind::OtherSelfSigned:
        return QStringLiteral("other");
    }
    return QString();
}

const QStringList EcKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1")};
const QStringList RsaKey{QStringLiteral("-newkey"), QStringLiteral("rsa:2048")};

}

TestCertificates::TestCertificates()
{
    const QString days = QStringLiteral("2");
    // With -x509, req writes a finished certificate signed by its own key instead of a request.
    // The -nodes option leaves the key unencrypted, so openssl does not ask for a pass phrase.
    auto selfSigned = [&](const QString &name, const QStringList &keyKind, const QString &subject,
                          const QString &altName) {
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + keyKind
                       + QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), path(name + QStringLiteral(".key")),
                                     QStringLiteral("-out"), path(name + QStringLiteral(".pem")), QStringLiteral("-days"), days,
                                     QStringLiteral("-subj"), subject}
                       + (altName.isEmpty() ? QStringList()
                                            : QStringList{QStringLiteral("-addext"), altName}));
    };
    // Takes two openssl runs: the first makes a key and a request, the second signs the request
    // with the authority's key. The authority's files must therefore exist already.
    auto signedByAuthority = [&](const QString &name, const QString &host, const QString &altName) {
        QFile extensions(path(name + QStringLiteral(".ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        // The extensions go through a file because x509 -req reads them from -extfile. The
        // subjectAltName matters, as TLS clients match the host against it.
        extensions.write("basicConstraints=CA:FALSE\nsubjectAltName=" + altName.toLatin1() + "\n");
        extensions.close();
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + EcKey
                       + QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), path(name + QStringLiteral(".key")),
                                     QStringLiteral("-out"), path(name + QStringLiteral(".csr")), QStringLiteral("-subj"),
                                     QStringLiteral("/CN=") + host})
               && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path(name + QStringLiteral(".csr")),
                           QStringLiteral("-CA"), authority(), QStringLiteral("-CAkey"), path(QStringLiteral("authority.key")),
                           QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), days, QStringLiteral("-out"),
                           path(name + QStringLiteral(".pem")), QStringLiteral("-extfile"), path(name + QStringLiteral(".ext"))});
    };
    // The order counts, since the two signed certificates need the authority, and && skips the
    // rest after a failure, so m_failure keeps the command that broke.
    const bool made =
        selfSigned(QStringLiteral("authority"), EcKey, QStringLiteral("/CN=Kvizmara test authority"), QString())
        && signedByAuthority(baseName(Kind::Signed), QStringLiteral("127.0.0.1"), QStringLiteral("IP:127.0.0.1"))
        && signedByAuthority(baseName(Kind::SignedForAnotherName), QStringLiteral("elsewhere.invalid"),
                             QStringLiteral("DNS:elsewhere.invalid"))
        && selfSigned(baseName(Kind::SelfSigned), RsaKey, QStringLiteral("/CN=127.0.0.1"),
                      QStringLiteral("subjectAltName=IP:127.0.0.1"))
        && selfSigned(baseName(Kind::OtherSelfSigned), EcKey, QStringLiteral("/CN=127.0.0.1"),
                      QStringLiteral("subjectAltName=IP:127.0.0.1"));
    if (!made) {
        // An extension file that could not be opened fails without running openssl, so only then
        // is there no text yet.
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the certificates could not be made");
        return;
    }
    for (const Kind kind : {Kind::Signed, Kind::SignedForAnotherName, Kind::SelfSigned, Kind::OtherSelfSigned}) {
        QString out;
        if (!openssl({QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                      QStringLiteral("-sha256"), QStringLiteral("-in"), certificate(kind)},
                     &out))
            return;
        // Takes everything after the first equals sign and drops the line end: "sha256
        // Fingerprint=AB:CD" becomes "AB:CD".
        m_fingerprints.insert(kind, out.section(QLatin1Char('='), 1).trimmed());
    }
}

// Runs openssl to its end, at most 60 seconds. On failure m_failure gets the whole command line
// with the process error and standard error, and out is left untouched; a later success does not
// clear m_failure.
bool TestCertificates::openssl(const QStringList &arguments, QString *out)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // The first test also catches an openssl that could not be started; errorString() then tells
    // why, as there is no standard error to show.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_failure = QStringLiteral("openssl ") + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                    + process.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}

QString TestCertificates::authority() const
{
    return path(QStringLiteral("authority.pem"));
}

QString TestCertificates::certificate(Kind kind) const
{
    return path(baseName(kind) + QStringLiteral(".pem"));
}

QString TestCertificates::key(Kind kind) const
{
    return path(baseName(kind) + QStringLiteral(".key"));
}

QString TestCertificates::fingerprint(Kind kind) const
{
    // Gives an empty text for a kind whose fingerprint was not read because the constructor
    // stopped early.
    return m_fingerprints.value(kind);
}
