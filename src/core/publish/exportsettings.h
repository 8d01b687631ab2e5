#pragma once

#include <QString>

// Where publishing uploads to and whether it does. No built-in server, login or password:
// every text defaults to empty.
struct ExportSettings
{
    QString FTPServer;
    QString FTPLogin;
    QString FTPPassword;
    QString FTPPath;
    bool PutToFTP = true;

    bool operator==(const ExportSettings &) const = default;
};
