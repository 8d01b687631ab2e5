/*
 * Takes one export to the web server, with run() driving the steps in a fixed order. The plug-in
 * is loaded first, then a copy of the export in the temporary folder is turned into the runner's
 * classes, the session is opened, the plug-in parses the export, and the folder is sent.
 * openSession() and uploadToFtp() show their own failures and do not pass them on, so run() goes
 * by client.connected() and m_uploaded. A scope guard removes the folder on the way out.
 */
#include "core/publish/publication.h"

#include "core/prompts/prompts.h"
#include "core/publish/exportsettings.h"
#include "core/publish/ftpsecurityerror.h"
#include "core/publish/ftpupload.h"
#include "core/publish/runnersources.h"
#include "core/publish/xml2baselibrary.h"
#include "core/store/databaseerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

const QString Caption = QStringLiteral("Ошибка");
const QString WaitText = QStringLiteral("Происходит отправка файлов на сервер. Пожалуйста, подождите..");

// Removes the temporary folder when the publication is over, however it ended.
class TemporaryFolder
{
public:
    TemporaryFolder(const QString &path, Prompts &prompts) : m_path(path), m_prompts(prompts) {}
    ~TemporaryFolder()
    {
        if (m_armed)
            FtpUpload::DeleteFolderTree(m_path, m_prompts);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    void removeWhenDone() { m_armed = true; }

private:
    QString m_path;
    Prompts &m_prompts;
    // False until run() decides that the folder is to go, so an earlier return deletes nothing.
    bool m_armed = false;
};

}

// Prompts and settings are held by reference and must outlive this object; the options are its own
// copy.
Publication::Publication(Prompts &prompts, const ExportSettings &settings, Options options)
    : m_prompts(prompts), m_settings(settings), m_options(std::move(options))
{
    if (m_options.libraryPath.isEmpty())
        m_options.libraryPath = Xml2BaseLibrary::defaultPath();
}

QString Publication::temporaryFolder(const QString &exportFolder)
{
    return QDir(exportFolder).filePath(QStringLiteral("temp"));
}

bool Publication::run(const QString &exportFile)
{
    // Reset here because the same object can run again, and a former success must not be returned
    // for this export.
    m_uploaded = false;
    const QString library = Xml2BaseLibrary::fileName();
    const QString temp = temporaryFolder(QFileInfo(exportFile).absolutePath());
    TemporaryFolder cleanup(temp, m_prompts);

    Xml2BaseLibrary plugin(m_options.libraryPath);
    if (!plugin.loaded()) {
        m_prompts.error(Caption, QStringLiteral("Ошибка загрузки библиотеки \"%1\"").arg(library));
        return false;
    }
    if (!plugin.hasParseXLM()) {
        // Armed although this run has made no folder yet, so one left from before is removed too.
        cleanup.removeWhenDone();
        m_prompts.error(Caption, QStringLiteral("Функция \"parseXLM\" в %1 не найдена!").arg(library));
        return false;
    }
    if (!QDir().mkpath(temp)) {
        m_prompts.error(Caption, QStringLiteral("Ошибка создания временной директории"));
        return false;
    }
    // Whatever fails from here on, the folder holds nothing the next publication should find.
    cleanup.removeWhenDone();

    FtpClient client(m_options.pump);
    try {
        // The copy keeps the export's file name, because TransformLatestExport finds its document
        // by the stamp in that name.
        const QString copy = QDir(temp).filePath(QFileInfo(exportFile).fileName());
        // QFile::copy never overwrites, so a leftover of the same name would make it fail.
        QFile::remove(copy);
        if (!QFile::copy(exportFile, copy))
            throw OperationError(QStringLiteral("Не удалось скопировать \"%1\" в \"%2\"").arg(exportFile, temp));
        for (const QString &resource : RunnerSources::resourceNames())
            RunnerSources::TransformLatestExport(temp, resource);

        client.configure(m_settings.FTPServer, m_settings.FTPLogin, m_settings.FTPPassword);
        client.setTimeouts(m_options.connectTimeout, m_options.stallTimeout);
        client.setEncryption(m_settings.encryption);
        client.setTrustedCertificate(m_settings.trustedCertificate);
        m_prompts.ProgressDone();
        m_prompts.ShowWaitMessage(true, WaitText);
        // The result is not used: a failure has been shown by then, and client.connected() decides
        // about the upload below.
        openSession(client);

        // The plug-in reads the export itself, not the copy, and runs even without a connection.
        const int line = plugin.parseXLM(exportFile, temp);
        // Zero means the document was accepted; any other value is shown as the line number of the
        // error, and nothing is uploaded.
        if (line != 0) {
            showError(QStringLiteral("Ошибка в строке %1!").arg(line));
        } else if (client.connected()) {
            uploadToFtp(client, temp);
        }
    } catch (const OperationError &e) {
        showError(e.text());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }

    // Placed after the handlers so that the session is closed after a failed step as well. An
    // error here is shown but leaves m_uploaded as it is.
    if (client.connected()) {
        try {
            client.disconnect();
        } catch (const OperationError &) {
            showError(QStringLiteral("Ошибка отключения от фтп сервера."));
        }
    }
    m_prompts.ShowWaitMessage(false);
    return m_uploaded;
}

bool Publication::openSession(FtpClient &client)
{
    // The inner try gives a refused certificate one second chance. A rethrown refusal, or a
    // failure of the second connect, lands in the outer handlers, so the question is asked once at
    // most.
    try {
        try {
            client.connect();
        } catch (const FtpSecurityError &refusal) {
            if (!trusted(refusal))
                throw;
            client.setTrustedCertificate(refusal.fingerprint());
            // trusted() closed the wait window to ask its question, so it is shown again for the
            // second attempt.
            m_prompts.ShowWaitMessage(true, WaitText);
            client.connect();
        }
        return true;
    } catch (const FtpSecurityError &refusal) {
        // Said in so many words; the address and the network are not what is wrong.
        showError(refusal.text());
        return false;
    } catch (const OperationError &) {
        // Unlike a security refusal, this case goes on to the second box below, which says what to
        // check.
        showError(QStringLiteral("Ошибка подключения к фтп серверу."));
    }
    showError(QStringLiteral("Подключение к фтп серверу невозможно.\n"
                            "Проверьте правильность адреса сервера и наличие подключения к сети интернет."));
    return false;
}

bool Publication::trusted(const FtpSecurityError &refusal)
{
    // The question makes sense only for a refused certificate that has a fingerprint to compare
    // and a callback to keep it; otherwise the refusal stands unasked.
    if (refusal.kind() != FtpSecurityError::Kind::CertificateRefused || refusal.fingerprint().isEmpty()
        || !m_options.keepTrustedCertificate)
        return false;
    m_prompts.ShowWaitMessage(false);
    const QString question =
        QStringLiteral("Сертификат фтп сервера не прошёл проверку: %1.\n\n"
                       "Отпечаток сертификата (SHA-256):\n%2\n\n"
                       "Доверять этому сертификату? Сравните отпечаток с тем, который сообщил владелец сервера. "
                       "Сертификат запомнится в настройках, и подключения к серверу с другим сертификатом "
                       "будут отклонены.")
            .arg(refusal.reason(), refusal.fingerprint());
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), question))
        return false;
    // Kept before the second connect, so the answer stays even when that attempt fails.
    m_options.keepTrustedCertificate(refusal.fingerprint());
    return true;
}

void Publication::uploadToFtp(FtpClient &client, const QString &folder)
{
    QString reply;
    if (!client.changeDir(m_settings.FTPPath, reply))
        showError(QStringLiteral("Произошла ошибка при попытке сменить директорию на сервере.\nОтвет ftp сервера: ")
                 + reply);
    try {
        FtpUpload::UploadFolder(client, folder);
        // Reached only when UploadFolder returned without throwing.
        m_uploaded = true;
    } catch (const OperationError &e) {
        // Half a test on the server is no publication: the author must hear of it.
        showError(QStringLiteral("Ошибка отправки файлов на сервер.\n") + e.text());
    }
}

void Publication::showError(const QString &text)
{
    m_prompts.ShowWaitMessage(false);
    m_prompts.error(Caption, text);
}
