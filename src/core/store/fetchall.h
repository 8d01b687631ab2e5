#pragma once

#include <QAbstractItemModel>

// Reads every row a lazily filled table has. A data set says it has more for as long as its query
// is open, even one that brings no more rows: the reading stops when a fetch brings none.
inline void fetchAllRows(QAbstractItemModel &table)
{
    for (int before = -1; table.canFetchMore(QModelIndex()) && table.rowCount() != before;) {
        before = table.rowCount();
        table.fetchMore(QModelIndex());
    }
}
