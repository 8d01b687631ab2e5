#pragma once

#include "core/store/contentchange.h"
#include "core/store/recordtablemodel.h"

#include <QSqlDatabase>
#include <QString>

class SchemeNotifier;

// One interpretation or comparison item as the pages, the item dialog and the controller pass it
// around. The comparison fields (NodeType, ComparsionID, Evaluate, Yes, No) stay unused for an
// interpretation.
struct RInterpretationData
{
    int InterpretationID = -1;
    int NodeType = 0;
    int ComparsionID = 0;
    QString TypeText;
    QString Name;
    QString MarkScale;
    QString Visible;
    QString Func;
    QString Args;
    QString Text;
    QString Evaluate;
    QString Yes;
    QString No;
};

// The interpretations of the targets: storing them, and the data set of one target that the
// target page shows. Each write is announced through the notifier; the data set follows the
// announcements of its target's rows, row by row, so the page keeps its current row.
class InterpretationStore
{
public:
    InterpretationStore(const QSqlDatabase &db, SchemeNotifier &notifier);

    // Stores a new interpretation of the target.
    void InsertInterpretation(const RInterpretationData &item, int targetKey);
    // Stores every field of an existing interpretation (its key in InterpretationID).
    void UpdateInterpretation(const RInterpretationData &item);
    // Removes one interpretation.
    void DeleteInterpretation(int key);

    // The interpretations of one target, in creation order.
    void LoadInterpretations(int targetKey);
    // Lets go of the table (before it is rebuilt); nothing is loaded afterwards.
    void release();
    const RecordTableModel &interpretations() const { return m_interpretations; }
    RecordTableModel &interpretations() { return m_interpretations; }
    // The loaded interpretation in that row of the data set as a record; a row out of range gives
    // a record with InterpretationID -1.
    RInterpretationData interpretationAt(int row) const;
    // The row of the loaded interpretation with that key; -1 when none has it.
    int rowOfKey(int key) const;
    // The target whose interpretations are loaded; -1 when none are.
    int loadedTarget() const { return m_loadedTarget; }

private:
    bool concerns(const ContentChange &change) const;
    // Brings the data set to the loaded target's rows, row by row.
    void follow();

    QSqlDatabase m_db;
    SchemeNotifier &m_notifier;
    RecordTableModel m_interpretations;
    int m_loadedTarget = -1;
};
