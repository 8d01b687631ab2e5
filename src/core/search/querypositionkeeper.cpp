#include "core/search/querypositionkeeper.h"

#include <QSqlQuery>

QueryPositionKeeper::QueryPositionKeeper(QSqlQuery &query)
    : m_query(query), m_position(query.at())
{
}

QueryPositionKeeper::~QueryPositionKeeper()
{
    if (!m_query.isActive() || m_query.at() == m_position)
        return;
    if (m_position == QSql::AfterLastRow) {
        // seek() cannot go past the end; stepping off the last row can.
        if (m_query.last())
            m_query.next();
        return;
    }
    // A negative position (before the first row) is what seek() gives for a negative index.
    m_query.seek(m_position);
}
