#pragma once

#include "core/scoring/interpretationstore.h"

#include <QSqlDatabase>

// Storing the comparison items of a target: calculations, texts and conditions at the top level,
// "ИЛИ" groups and the conditions inside them.
class ComparisonStore
{
public:
    explicit ComparisonStore(const QSqlDatabase &db) : m_db(db) {}

// A calculation, text or top-level condition by the item's type ("compare", "text", anything
// else a calculation); gives its key.
    int AddComparison(const RInterpretationData &item, int targetKey);

// An empty "ИЛИ" group; gives its key.
    int AddOrComparison(int targetKey);

// A condition inside the group orKey, or at the top level with orKey -1; gives its key.
    int AddCompare(int targetKey, int orKey, const QString &no, const QString &yes,
                   const QString &evaluate);


private:
    int newKeyOfTarget(int targetKey);

    QSqlDatabase m_db;
};
