#include "core/store/externalchanges.h"

#include "core/store/sql.h"

#include <QScopeGuard>

#include <sqlite3.h>

ExternalChanges::ExternalChanges(const QSqlDatabase &db, std::function<void()> reload)
    : m_db(db), m_handle(Sql::sqliteHandle(db)), m_reload(std::move(reload))
{
    accept();
    if (m_handle)
        sqlite3_commit_hook(m_handle, &ExternalChanges::commitHook, this);
}

ExternalChanges::~ExternalChanges()
{
    if (m_handle && m_db.isOpen())
        sqlite3_commit_hook(m_handle, nullptr, nullptr);
}

qint64 ExternalChanges::dataVersion() const
{
    return Sql::scalar(m_db, QStringLiteral("PRAGMA data_version")).toLongLong();
}

unsigned ExternalChanges::pagerVersion() const
{
    unsigned version = 0;
    if (m_handle)
        sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

int ExternalChanges::commitHook(void *self)
{
    auto &changes = *static_cast<ExternalChanges *>(self);
    // Only the file counts: the history's log and the scratch database are the editor's alone.
    if (sqlite3_txn_state(changes.m_handle, "main") != SQLITE_TXN_WRITE)
        return 0;
    // The transaction holds its lock since its first statement, so the pager has seen by now any
    // commit another connection made before it; the counter then stands past what was expected.
    const unsigned version = changes.pagerVersion();
    if (changes.m_refused || version != changes.m_expectedPager) {
        changes.m_refused = true;
        return 1;
    }
    changes.m_expectedPager = version + 1;
    return 0;
}

bool ExternalChanges::changed()
{
    if (m_refused)
        return true;
    if (dataVersion() != m_known)
        return true;
    // Nothing came from outside: whatever moved the pager's counter was this connection's own
    // (a commit whose end the hook never saw, say).
    m_expectedPager = pagerVersion();
    return false;
}

void ExternalChanges::accept()
{
    m_known = dataVersion();
    m_expectedPager = pagerVersion();
    m_refused = false;
}

bool ExternalChanges::reloadIfChanged()
{
    if (inCommand())
        return false;
    try {
        if (!changed())
            return false;
        accept();
    } catch (const std::exception &) {
        // A file that cannot be read now is read again at the next look.
        return false;
    }
    m_reloading = true;
    const auto done = qScopeGuard([this] { m_reloading = false; });
    if (m_reload)
        m_reload();
    Q_EMIT reloaded();
    return true;
}
