#pragma once

#include <QString>

class FtpClient;
class Prompts;

namespace FtpUpload {

// Sends what a publication leaves in the local folder to the client's current server folder, in
// the order the file system lists the entries. Documents ending exactly in ".xml" stay behind
// (they are the plug-in's input, not the runner's). A subfolder is made on the server (MKD; when
// that fails, RMD and MKD again, both allowed to fail) and its files are stored into it; folders
// deeper than that are not walked. Throws OperationError at the first failure; what was sent
// stays sent.
void UploadFolder(FtpClient &client, const QString &localFolder);

// Removes the folder with everything in it, read-only entries included. An entry that cannot be
// removed is named in the message "Невозможно удалить директорию <path>" and the rest goes on.
// Always true.
bool DeleteFolderTree(const QString &folder, Prompts &prompts);

}
