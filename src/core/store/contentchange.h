#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One row of a content table that a write put in, changed or took away, as the views need to
// hear of it: the table, the row's key, and the key of what holds it (0 when nothing does, or
// when a removed row's holder could not be told).
struct ContentChange
{
    enum Kind { Inserted, Changed, Removed };

    Kind kind = Changed;
    QString table;
    int key = 0;
    int parentKey = 0;

    bool operator==(const ContentChange &other) const = default;
};

using ContentChanges = QList<ContentChange>;

Q_DECLARE_METATYPE(ContentChange)
