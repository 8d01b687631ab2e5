#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include "core/publish/exportsettingsstore.h"

// A scratch folder standing in for the executable's folder, and ways to look into the SQLite
// file made there through a connection of the test's own.
class TestFolder
{
public:
    TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString databasePath() const { return file(QStringLiteral("database.abs")); }

    // Rows of a query on a file, each row its columns joined by "|".
    static QStringList rows(const QString &dbFile, const QString &statement);

    // Runs a script of statements (';'-separated) on a file, creating it when missing.
    static void exec(const QString &dbFile, const QString &script);

    // The content database made the way the editor makes it, then the script's rows put in.
    void makeDatabase(const QString &script = QString()) const;
    // Export settings and the password key of this folder, never the user's own.
    ExportSettingsStore settingsStore() const;

private:
    QTemporaryDir m_dir;
};
