#pragma once

#include "core/store/sql.h"

// A page cache large enough for the tables and indexes of a bulk read or write, for the life of
// the scope. With the engine's small default, a table of a hundred thousand answers no longer
// fits, and each row written into an index costs a read of the file: the work then grows faster
// than the table.
class LargePageCache
{
public:
    explicit LargePageCache(const QSqlDatabase &db) : m_db(db)
    {
        m_before = Sql::scalar(m_db, QStringLiteral("PRAGMA cache_size")).toLongLong();
        Sql::run(m_db, QStringLiteral("PRAGMA cache_size = -131072")); // 128 MiB
    }
    ~LargePageCache()
    {
        // The engine's own number, not anyone's text.
        Sql::tryRun(m_db, QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
    }
    LargePageCache(const LargePageCache &) = delete;
    LargePageCache &operator=(const LargePageCache &) = delete;

private:
    QSqlDatabase m_db;
    qint64 m_before = 0;
};
