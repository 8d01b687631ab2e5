#pragma once

#include <QString>

// Keeps a secret unreadable in the settings file: authenticated encryption under a random key
// that only this user can read (a 0600 file in the user's data folder).
class PasswordProtector
{
public:
    // keyFile empty: the default per-user location.
    explicit PasswordProtector(const QString &keyFile = QString());

    // Base64 of a marked, encrypted blob. Makes the key on first use. Empty in, empty out.
    // Gives an empty text when no key can be made, so the secret is never stored in the clear.
    QString protect(const QString &secret) const;

    // The secret inside a protected value. Anything that does not decrypt (a clear-text value of
    // an earlier version, or a value mangled by hand) is taken as the clear-text secret itself.
    QString unprotect(const QString &stored) const;

    static QString defaultKeyFile();

private:
    QString m_keyFile;
};
