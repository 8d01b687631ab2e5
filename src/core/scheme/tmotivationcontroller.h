#pragma once

#include "core/scheme/chartmodel.h"
#include "core/scheme/schemetreemodel.h"

#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>

class Prompts;

// The one object through which the editor reads and changes the scheme of the test. It works on
// the shared connection and keeps four long-lived level queries whose position changes with
// every call: no caller may rely on where they stand afterwards. It owns the scheme tree and the
// org chart as models, with their selections; the windows only show them.
class TMotivationController
{
public:
    // Opens the motivations level at once, so a file that is not a usable database fails here
    // with DatabaseError. An invalid connection gives a warning and an empty controller.
    TMotivationController(const QSqlDatabase &database, Prompts &prompts);

    TMotivationController(const TMotivationController &) = delete;
    TMotivationController &operator=(const TMotivationController &) = delete;

    bool isEmpty() const { return !Database.isValid(); }

    // Level 1 motivations, 2 targets, 3 groups, 4 questions (ordered by iOrder).
    void OpenLevel(int level);
    // The rows of a level under one parent, positioned on the first row.
    void OpenChildren(int level, int parentKey);
    QSqlQuery &levelQuery(int level);

    void ReloadScales();
    // The interpretations of one target, in creation order, into qInterpretations (positioned on
    // its first row).
    void LoadInterpretations(int targetKey);

    // Scheme tree and chart.
    void LoadSchemeTree();
    void RebuildChart();

    // One row of a scheme table; gives its new key. Kind 3 takes the given code, or the next
    // free one when it is empty.
    int InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey);
    QString NextGroupCode();
    void UpdateNodeText(int kind, int key, const QString &text);

    // The commands; each asks the person through the prompts and may throw DatabaseError.
    void AddSchemeNode(bool nested);
    void RenameGroupNode();
    void DeleteSchemeNode();

    // The focused scheme node (invalid when none) and making a node the focused, selected one.
    QModelIndex focusedNode() const { return SchemeSelection.currentIndex(); }
    SchemeNodeData focusedData() const { return SchemeTree.nodeData(focusedNode()); }
    void focusNode(const QModelIndex &index);

    // The caption a group node shows: its title, or its code when the title is empty.
    static QString groupCaption(const QString &title, const QString &code);
    // The caption a question node shows: male text, else female, else "[без названия]".
    static QString questionCaption(const QString &male, const QString &female);

    QSqlDatabase Database;
    QSqlQuery qMotivations;
    QSqlQuery qTargets;
    QSqlQuery qGroups;
    QSqlQuery qQuestions;
    QSqlQueryModel qScales;
    QSqlQuery qInterpretations;

    SchemeTreeModel SchemeTree;
    QItemSelectionModel SchemeSelection{&SchemeTree};
    ChartModel Chart;
    QItemSelectionModel ChartSelection{&Chart};

    int LoadedGroupID = -1;
    int CurrentMotivationID = -1;
    int CurrentGroupID = 0;

    Prompts &prompts() const { return m_prompts; }

private:
    void openQuery(QSqlQuery &query, const QString &statement, bool withParent, int parentKey);
    void deleteCascade(int kind, int key);

    Prompts &m_prompts;
};
