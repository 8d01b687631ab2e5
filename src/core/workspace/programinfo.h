#pragma once

#include <QList>
#include <QString>

#include <utility>

// What "О программе" tells an author who reports a problem: the build's version, the database
// the editor has open, and the versions of the libraries it runs on, as loaded, not as built
// against where the library can say.
struct ProgramInfo
{
    QString version;
    QString databasePath;
    // Library name and version, in a fixed order.
    QList<std::pair<QString, QString>> libraries;

    static QString buildVersion();
    static ProgramInfo gather(const QString &databasePath);

    // The whole as plain lines, for a window or a bug report.
    QString text() const;
};
