#include "core/publish/ftpupload.h"

#include "core/prompts/prompts.h"
#include "core/publish/ftpclient.h"
#include "core/store/databaseerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Every entry, hidden ones included, in the order the file system keeps them.
QDirIterator entriesOf(const QString &folder)
{
    return QDirIterator(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool isLeftBehind(const QFileInfo &entry)
{
    return entry.fileName().endsWith(QLatin1String(".xml"), Qt::CaseSensitive);
}

// The files of one subfolder, into the server folder of the same name. Deeper folders are not
// part of what a publication sends.
void uploadSubfolder(FtpClient &client, const QFileInfo &subfolder)
{
    const QString name = subfolder.fileName();
    QDirIterator it = entriesOf(subfolder.absoluteFilePath());
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() || isLeftBehind(entry))
            continue;
        QString reply;
        if (!client.changeDir(name, reply))
            throw OperationError(reply);
        client.put(entry.absoluteFilePath(), entry.fileName());
        client.changeDirUp();
    }
}

void makeServerFolder(FtpClient &client, const QString &name)
{
    try {
        client.makeDir(name);
        return;
    } catch (const OperationError &) {
    }
    // Most likely there from an earlier publication: an empty one is made anew, one with files
    // stays and is written into.
    try {
        client.removeDir(name);
    } catch (const OperationError &) {
    }
    try {
        client.makeDir(name);
    } catch (const OperationError &) {
    }
}

// Owner rights on a folder, so that what is in it can be removed even when it was read-only.
void openUp(const QString &folder)
{
    const QFileDevice::Permissions needed = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions now = QFile::permissions(folder);
    if ((now & needed) != needed)
        QFile::setPermissions(folder, now | needed);
}

} // namespace

namespace FtpUpload {

void UploadFolder(FtpClient &client, const QString &localFolder)
{
    QDirIterator it = entriesOf(localFolder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir()) {
            makeServerFolder(client, entry.fileName());
            uploadSubfolder(client, entry);
        } else if (!isLeftBehind(entry)) {
            client.put(entry.absoluteFilePath(), entry.fileName());
        }
    }
}

bool DeleteFolderTree(const QString &folder, Prompts &prompts)
{
    openUp(folder);
    QDirIterator it = entriesOf(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderTree(entry.absoluteFilePath(), prompts);
            continue;
        }
        if (!QFile::remove(entry.absoluteFilePath()))
            prompts.information(QStringLiteral("Квизмара"), QStringLiteral("Невозможно удалить директорию ")
                                                              + QDir::toNativeSeparators(entry.absoluteFilePath()));
    }
    QDir().rmdir(folder);
    return true;
}

}
