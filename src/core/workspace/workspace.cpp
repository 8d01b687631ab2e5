#include "core/workspace/workspace.h"

#include "core/prompts/prompts.h"
#include "core/questions/questiontypes.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/databaselock.h"

#include <QDir>

Workspace::Workspace(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore)
    : m_folder(QDir::cleanPath(folder)),
      m_databasePath(m_folder + QStringLiteral("/database.abs")),
      m_exportFolder(m_folder + QStringLiteral("/export")),
      m_prompts(prompts),
      m_settingsStore(settingsStore)
{
}

Workspace::~Workspace()
{
    // The controller's queries and the tables must go before the connection they run on.
    m_controller.reset();
    m_tblFuncEditor.reset();
    m_tblQuestionTypes.reset();
    if (m_databaseOpened)
        ContentDatabase::close();
    m_lock.reset();
}

void Workspace::LoadSettings()
{
    m_settings = m_settingsStore.load();
}

void Workspace::SaveSettings()
{
    m_settingsStore.save(m_settings);
    LoadSettings();
}

bool Workspace::prepareExportFolder()
{
    if (QDir(m_exportFolder).exists() || QDir().mkpath(m_exportFolder))
        return true;
    m_prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Ошибка создания локальной папки для экспорта."));
    return false;
}

bool Workspace::OpenOrCreateDatabase()
{
    m_databaseOpened = true;
    // Taken before the file is opened: no script starts writing between the two.
    m_lock = std::make_unique<DatabaseLock>(m_databasePath);
    m_lock->acquire();
    try {
        // A new database offers the known question types at once; one that exists is the
        // author's and is left as it is.
        if (ContentDatabase::openOrCreate(m_databasePath) == ContentDatabase::Outcome::Created)
            QuestionTypes::fillNewDictionary(ContentDatabase::connection());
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
    } catch (const DatabaseError &) {
        m_controller.reset();
        m_prompts.error(QStringLiteral("Ошибка"),
                        QStringLiteral("Ошибка инициализации контроллеров. Возможно, неверная версия базы данных."));
        return false;
    }
    // Without the history the editor still edits; the author is told that nothing can be taken back.
    try {
        m_controller->undoLog().install();
    } catch (const DatabaseError &error) {
        m_prompts.error(QStringLiteral("Ошибка"),
                        QStringLiteral("Отмена изменений недоступна: %1").arg(error.text()));
    }
    // Without the watch the editor still edits; it only no longer notices other programs.
    try {
        m_controller->watchExternalChanges();
    } catch (const DatabaseError &) {
    }
    return true;
}

bool Workspace::holdsDatabaseLock() const
{
    return m_lock && m_lock->held();
}

UndoLog *Workspace::history() const
{
    return m_controller ? &m_controller->undoLog() : nullptr;
}

ExternalChanges *Workspace::externalChanges() const
{
    return m_controller ? m_controller->externalChanges() : nullptr;
}

void Workspace::bindDictionaryTables()
{
    const QSqlDatabase db = ContentDatabase::connection();
    // The grids follow the content like every other view: what an undo or redo puts back
    // shows at once.
    auto bind = [this, &db](const QString &table) {
        auto bound = std::make_unique<DictionaryTable>(table, db, m_prompts, history());
        if (m_controller)
            bound->follow(m_controller->notifier());
        return bound;
    };
    m_tblFuncEditor = bind(QStringLiteral("functions"));
    m_tblQuestionTypes = bind(QStringLiteral("questiontypes"));
}

void Workspace::releaseDictionaryTables()
{
    postDictionaryEdits();
    m_tblFuncEditor.reset();
    m_tblQuestionTypes.reset();
}

void Workspace::postDictionaryEdits()
{
    for (DictionaryTable *table : {m_tblFuncEditor.get(), m_tblQuestionTypes.get()}) {
        if (table)
            table->post();
    }
}
