/*
 * Keeps the database, export folder and settings of one working folder together.
 * OpenOrCreateDatabase has to come before InitControllers, which builds the controller on the
 * shared content connection. Database errors caught in these two steps end as a prompt and a false
 * result.
 */
#include "workspace.h"

#include "prompts/prompts.h"
#include "scheme/tmotivationcontroller.h"
#include "store/contentdatabase.h"
#include "store/databaseerror.h"

#include <QDir>

// Both paths are built from Folder, so Folder must stay declared ahead of them in the class.
Workspace::Workspace(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore)
    : Folder(QDir::cleanPath(folder)),
      DatabasePath(Folder + QStringLiteral("/database.abs")),
      ExportFolder(Folder + QStringLiteral("/export")),
      m_prompts(prompts),
      m_settingsStore(settingsStore)
{
}

Workspace::~Workspace()
{
    // The controller's queries must go before the connection they run on.
    m_controller.reset();
    if (m_databaseOpened)
        ContentDatabase::close();
}

void Workspace::LoadSettings()
{
    Settings = m_settingsStore.load();
}

void Workspace::SaveSettings()
{
    m_settingsStore.save(Settings);
    // Reads the settings back, so that Settings holds what the store returns and not merely what
    // was handed to it.
    LoadSettings();
}

bool Workspace::PrepareExportFolder()
{
    if (QDir(ExportFolder).exists() || QDir().mkpath(ExportFolder))
        return true;
    m_prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Ошибка создания локальной папки для экспорта."));
    return false;
}

bool Workspace::OpenOrCreateDatabase()
{
    // Set before the attempt, so the destructor closes the database even when opening failed
    // halfway.
    m_databaseOpened = true;
    try {
        ContentDatabase::openOrCreate(DatabasePath);
        return true;
    } catch (const DatabaseError &e) {
        m_prompts.commandError(e.text());
        return false;
    }
}

bool Workspace::InitControllers()
{
    try {
        m_controller = std::make_unique<TMotivationController>(ContentDatabase::connection(), m_prompts);
        return true;
    } catch (const DatabaseError &) {
        // A throwing constructor leaves the pointer as it was, so a controller from an earlier
        // call is dropped here.
        m_controller.reset();
        m_prompts.error(QStringLiteral("Ошибка"),
                        QStringLiteral("Ошибка инициализации контроллеров. Возможно, неверная версия базы данных."));
        return false;
    }
}
