#pragma once

#include "core/publish/ftpclient.h"

#include <QString>

#include <chrono>
#include <functional>

class FtpSecurityError;
class Prompts;
struct ExportSettings;

// Makes the runner's server copy of the test current from one export: the plug-in checks the
// document, the style sheets make the runner's classes in a temporary folder beside the exports,
// and the folder goes to the FTP server of the export settings. Every failure is told in its own
// box; the temporary folder is gone afterwards whatever happened.
class Publication
{
public:
    struct Options
    {
        // The plug-in; by default the one beside the executable.
        QString libraryPath;
        // Lets the windows repaint while the server is busy.
        FtpClient::EventPump pump;
        std::chrono::seconds connectTimeout{30};
        std::chrono::seconds stallTimeout{60};
        // Set where the author can be asked: a server certificate that does not verify is shown
        // by its fingerprint with the question whether to trust it, and on "Да" the fingerprint
        // goes here to be kept and the connection is made again. Unset, such a server is refused.
        std::function<void(const QString &fingerprint)> keepTrustedCertificate{};
    };

    Publication(Prompts &prompts, const ExportSettings &settings, Options options);

    // Publishes the export at exportFile (a document in the export folder; the temporary folder is
    // that folder's "temp"). True only when the whole temporary folder reached the server.
    bool run(const QString &exportFile);

    // The temporary folder a publication of an export in exportFolder uses.
    static QString temporaryFolder(const QString &exportFolder);

private:
    // Connects; false, with the author told why, when that failed.
    bool openSession(FtpClient &client);
    // Asks whether to trust the certificate of refusal; true after "Да".
    bool trusted(const FtpSecurityError &refusal);
    void uploadToFtp(FtpClient &client, const QString &folder);
    // An error box, the wait window closed first so that the box is not hidden behind it.
    void showError(const QString &text);

    Prompts &m_prompts;
    const ExportSettings &m_settings;
    Options m_options;
    bool m_uploaded = false;
};
