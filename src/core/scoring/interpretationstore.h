#pragma once

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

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
// target page shows.
class InterpretationStore
{
public:
    explicit InterpretationStore(const QSqlDatabase &db) : m_db(db) {}

    // Stores a new interpretation of the target; the loaded interpretations, when there are any,
    // are read again so they show it.
    void InsertInterpretation(const RInterpretationData &item, int targetKey);
    // Stores every field of an existing interpretation (its key in InterpretationID). The loaded
    // interpretations are not read again: whoever edits reloads them.
    void UpdateInterpretation(const RInterpretationData &item);
    // Removes one interpretation; the loaded interpretations, when there are any, are read again.
    void DeleteInterpretation(int key);

    // The interpretations of one target, in creation order.
    void LoadInterpretations(int targetKey);
    // Lets go of the table (before it is rebuilt); nothing is loaded afterwards.
    void release();
    const QSqlQueryModel &interpretations() const { return m_interpretations; }
    QSqlQueryModel &interpretations() { return m_interpretations; }
    // The loaded interpretation in that row of the data set as a record; a row out of range gives
    // a record with InterpretationID -1.
    RInterpretationData interpretationAt(int row) const;
    // The row of the loaded interpretation with that key; -1 when none has it.
    int rowOfKey(int key) const;
    // The target whose interpretations are loaded; -1 when none are.
    int loadedTarget() const { return m_loadedTarget; }

private:
    QSqlDatabase m_db;
    QSqlQueryModel m_interpretations;
    int m_loadedTarget = -1;
};
