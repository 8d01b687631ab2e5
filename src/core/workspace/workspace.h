#pragma once

#include "core/publish/exportsettings.h"
#include "core/publish/exportsettingsstore.h"
#include "core/editor/dictionarytable.h"

#include <QString>
#include <memory>

class DatabaseLock;
class ExternalChanges;
class Prompts;
class TMotivationController;
class UndoLog;

// What the main window owns apart from its widgets: the data folder (database, export, reports), the
// export settings in memory, the database connection and the content controller. The window's
// creation runs the steps below in order; each reports its own failure to the person and lets
// the start go on.
class Workspace
{
public:
    Workspace(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore = ExportSettingsStore());
    ~Workspace();

    // Settings errors are never reported: a bad value gives its default.
    void LoadSettings();
    void SaveSettings();

    // Makes the export folder when it is missing; a failure is shown and the start goes on.
    bool prepareExportFolder();

    // Opens, creates or migrates the database. False when a new file could not be made: the
    // error's own text has been shown, and the database-bound preparation is to be skipped.
    // While it is open the editor holds the database's lock (DatabaseLock), so scripts do not
    // write under it unasked; a lock another process holds leaves the editor working without.
    bool OpenOrCreateDatabase();
    bool holdsDatabaseLock() const;

    // Creates the controller; on failure shows the controller-initialisation error. The
    // controller records the history and notices what other programs commit.
    bool InitControllers();

    // Binds the two dictionary tables to the connection, left unread until the dictionaries
    // are first shown.
    void bindDictionaryTables();
    // Lets go of the two tables (before the content tables are rebuilt).
    void releaseDictionaryTables();
    // Writes what the author typed into a dictionary grid and has not yet stored; a row added
    // and left empty is dropped instead.
    void postDictionaryEdits();

    TMotivationController *Controller() const { return m_controller.get(); }
    // The edit history of the content; nullptr without a controller.
    UndoLog *history() const;
    // Other programs' commits to the open database; nullptr without a controller.
    ExternalChanges *externalChanges() const;
    DictionaryTable *tblFuncEditor() const { return m_tblFuncEditor.get(); }
    DictionaryTable *tblQuestionTypes() const { return m_tblQuestionTypes.get(); }
    Prompts &prompts() const { return m_prompts; }

    const QString &folder() const { return m_folder; }
    const QString &databasePath() const { return m_databasePath; }
    const QString &exportFolder() const { return m_exportFolder; }
    // The five export settings as the editor holds them in memory; saved by SaveSettings.
    ExportSettings &settings() { return m_settings; }
    // Where the window stood when it last closed, kept beside the settings.
    const ExportSettingsStore &settingsStore() const { return m_settingsStore; }

private:
    const QString m_folder;
    const QString m_databasePath;
    const QString m_exportFolder;
    ExportSettings m_settings;
    Prompts &m_prompts;
    ExportSettingsStore m_settingsStore;
    std::unique_ptr<TMotivationController> m_controller;
    std::unique_ptr<DictionaryTable> m_tblFuncEditor;
    std::unique_ptr<DictionaryTable> m_tblQuestionTypes;
    std::unique_ptr<DatabaseLock> m_lock;
    bool m_databaseOpened = false;
};
