#pragma once

class QSqlQuery;

// Remembers where a query stands and puts it back there when the scope ends, so that reading
// a caller's data set from start to end does not move the caller's own cursor.
class QueryPositionKeeper
{
public:
    explicit QueryPositionKeeper(QSqlQuery &query);
    ~QueryPositionKeeper();

    QueryPositionKeeper(const QueryPositionKeeper &) = delete;
    QueryPositionKeeper &operator=(const QueryPositionKeeper &) = delete;

private:
    QSqlQuery &m_query;
    int m_position;
};
