#pragma once

#include "core/scoring/interpretationstore.h"

#include <QSqlDatabase>

#include <vector>

// One stored comparison item as it is read back: the item, and the group it belongs to (its
// iOrComparsionID, 0 when it has none).
struct ComparisonRow
{
    RInterpretationData item;
    int orKey = 0;
};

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

// Every item of a target in the table's own order (creation order), with NodeType, ComparsionID
// and every text column filled.
    std::vector<ComparisonRow> comparisonsOfTarget(int targetKey);

// One item by its key, as the interpretation dialog edits it: ComparsionID, Name, MarkScale,
// Visible, Func, Args, Text and NodeType; a record with ComparsionID 0 when there is no such row.
    RInterpretationData readComparison(int key);

// The calculation or text fields of the item ComparsionID, and its kind (NodeType).
    void UpdateComparison(const RInterpretationData &item);

// The three values of a condition of the target.
    void updateCompare(int key, int targetKey, const QString &evaluate, const QString &yes, const QString &no);

// Whether the target still exists.
    bool hasTarget(int targetKey);

// The item and, for a group, the conditions inside it: both or neither.
    void DeleteComparison(int key);


private:
    int newKeyOfTarget(int targetKey);

    QSqlDatabase m_db;
};
