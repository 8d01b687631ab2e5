#pragma once

#include "core/check/checkitem.h"
#include "core/communities/groupcommunities.h"
#include "core/questions/questioncommands.h"
#include "core/questions/questiondialogs.h"
#include "core/questions/questioneditor.h"
#include "core/questions/questionstore.h"
#include "core/scheme/chartmodel.h"
#include "core/scheme/grouppage.h"
#include "core/scheme/motivationproperties.h"
#include "core/scheme/schemenotifier.h"
#include "core/scheme/schemestore.h"
#include "core/scheme/schemetreemodel.h"
#include "core/scoring/comparisoneditor.h"
#include "core/scoring/comparisonstore.h"
#include "core/scoring/interpretationcommands.h"
#include "core/scoring/interpretationstore.h"
#include "core/scoring/scalecommands.h"
#include "core/scoring/scalestore.h"
#include "core/undo/editfocus.h"
#include "core/undo/undolog.h"

#include <QItemSelectionModel>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class ExternalChanges;
class Prompts;

// The one object through which the editor reads and changes the content of the test. Each
// subject has its own collaborator built on the shared connection (the scheme, questions,
// scales, interpretations, comparisons, communities); the operations here are short forwards
// to them, so a window or the import needs only this one object. Writers announce their changes
// through the notifier, and every view's model follows it: the scheme tree, the org chart, the
// question tree, the comparison tree and the grids of scales and interpretations. Each command
// names its step of the history ("удаление группы «…»").
class TMotivationController
{
public:
    // Opens the motivations once, so a file that is not a usable database fails here with
    // DatabaseError. An invalid connection gives a warning and an empty controller.
    TMotivationController(const QSqlDatabase &database, Prompts &prompts);
    ~TMotivationController();

    TMotivationController(const TMotivationController &) = delete;
    TMotivationController &operator=(const TMotivationController &) = delete;

    bool isEmpty() const { return !m_database.isValid(); }
    const QSqlDatabase &database() const { return m_database; }
    Prompts &prompts() const { return m_prompts; }
    SchemeNotifier &notifier() { return m_notifier; }

    // The views' models and their selections; the focused scheme node is the tree's current index.
    SchemeTreeModel &schemeTree() { return m_schemeTree; }
    QItemSelectionModel &schemeSelection() { return m_schemeSelection; }
    ChartModel &chart() { return m_chart; }
    QItemSelectionModel &chartSelection() { return m_chartSelection; }

    // Scheme tree and chart, loaded whole from the database.
    void LoadSchemeTree();
    void RebuildChart();

    // One row of a scheme table; gives its new key. Kind 3 takes the given code, or the next
    // free one when it is empty.
    int InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey);
    QString NextGroupCode();
    // A group with every value of its page at once (what the import reads); gives its key.
    int insertGroupRow(int targetKey, const QString &code, const QString &title, const QString &instruction,
                       int canExit);
    void UpdateNodeText(int kind, int key, const QString &text);
    bool hasMotivations();

    // The commands; each asks the person through the prompts and may throw DatabaseError.
    void AddSchemeNode(bool nested);
    void RenameGroupNode();
    void DeleteSchemeNode();

    // The property dialog of a motivation or target: load, edit, store.
    void EditMotivationProperties(int key, const PropertiesEditor &editor);
    void EditTargetProperties(int key, const PropertiesEditor &editor);

    // The focused scheme node (invalid when none) and making a node the focused, selected one.
    QModelIndex focusedNode() const { return m_schemeSelection.currentIndex(); }
    SchemeNodeData focusedData() const { return m_schemeTree.nodeData(focusedNode()); }
    void focusNode(const QModelIndex &index);

    // Content pages. Showing a motivation's or target's page makes its motivation the current
    // one; showing a group's page loads it and makes it the current group, and fills the question
    // tree with its content. A question node's page shows its group's question tree (read when
    // another group was shown) with the question's row focused.
    void showMotivationPage(const QModelIndex &motivationNode);
    // The target's page loads the tab it shows: its interpretations or its comparisons.
    enum class TargetTab { Interpretations, Comparisons };
    void showTargetPage(const QModelIndex &targetNode, TargetTab tab);
    GroupPageState showGroupPage(const QModelIndex &groupNode);
    void showQuestionPage(const QModelIndex &questionNode);
    // Stores the three values of the current group, whatever changed.
    void saveGroupPage(const QString &title, const QString &instruction, bool canExit);
    QString codeOfGroup(int groupKey);

    // The motivation of the node last shown on a content page (-1 none), the group last shown on
    // the group page (0 none), the group whose questions are loaded (-1 none).
    int CurrentMotivationID() const { return m_currentMotivationID; }
    int CurrentGroupID() const { return m_currentGroupID; }
    int LoadedGroupID() const { return m_questionEditor.LoadedGroupID(); }

    // Questions, lists and answers. groupKey -1 takes the group of the focused scheme node (a
    // group, or the group of a focused question); without one nothing is stored and -1 is given.
    // questionKey -1 takes the question of the question tree's focused row, the same way.
    int InsertQuestion(const QString &male, const QString &female, int groupKey, int lastPosition, const QString &type);
    int InsertListRow(const QString &male, const QString &female, int groupKey, int listKey, const QString &type,
                      int lastPosition = -1);
    int InsertAnswer(const QString &code, const QString &male, int questionKey, int position, int scaleKey,
                     const QString &ifChecked, const QString &gotoCode, const QString &female);

    // The question tree of the group page and its focused row (the selection's current index).
    QuestionTreeModel &questionTree() { return m_questionEditor.tree(); }
    QItemSelectionModel &questionSelection() { return m_questionEditor.selection(); }
    QModelIndex focusedRow() const { return m_questionEditor.focusedRow(); }

    void LoadGroupQuestions(const QModelIndex &schemeNode);
    QModelIndex AddQuestionNode(int key, const QString &male, const QModelIndex &parentRow, const QString &type,
                                const QString &female);
    QModelIndex AddListNode(int key, const QString &title);
    QModelIndex AddAnswerNode(const QModelIndex &questionRow, int key, int scaleKey, const QString &calculation,
                              const QString &gotoCode, const QString &female, const QString &male,
                              const QString &code);
    void DeleteAnswer(int key);
    void DeleteQuestion(int key);
    void DeleteList(int key);
    void MoveQuestionItem(bool up);
    void AddQuestion(const QString &male, const QString &female, bool intoList, int community, const QString &type);
    void AddList(const QString &title);
    void AddAnswer(const QModelIndex &row, const QString &code, int scaleKey, const QString &calculation,
                   const QString &gotoCode, const QString &female, const QString &male);
    void SetQuestionCommunity(int key, int community);
    void UpdateQuestion(int key, const QString &male, int community, const QString &type, const QString &female);
    void UpdateListTitle(int key, const QString &male, const QString &female);
    void UpdateAnswer(int key, const QString &code, int scaleKey, const QString &calculation, const QString &gotoCode,
                      const QString &female, const QString &male);
    QString FullScaleName(int scaleKey);

    // The question tree's commands, by its focused row; each may throw DatabaseError.
    void addQuestionCommand(const QuestionDialogs &dialogs);
    void addQuestionWithoutTypeCommand(const QuestionDialogs &dialogs);
    void nestCommand(const QuestionDialogs &dialogs);
    void addListCommand(const QuestionDialogs &dialogs);
    void editQuestionItemCommand(const QuestionDialogs &dialogs);
    void deleteQuestionItemCommand();

    // The scheme node of a question or list row of the group (invalid for a member or an
    // answer), and focusing the row of a question node: the two trees stay on the same item.
    QModelIndex schemeNodeOfRow(const QModelIndex &row) const;
    void focusRowOfSchemeNode(const QModelIndex &schemeNode);

    // Scales.
    void ReloadScales();
    void AddScale(const RScaleData &scale, int motivationKey);
    void UpdateScale(const RScaleData &scale);
    void DeleteScale(int key);
    const RecordTableModel &scales() const { return m_scales.scales(); }
    RecordTableModel &scales() { return m_scales.scales(); }
    // The scales page's commands: each takes the grid's current row (-1 none) and gives the row
    // to stand on afterwards; see ScaleCommands. "Добавить" adds under the focused motivation
    // and does nothing when another kind of node, or none, is focused.
    int addScaleCommand(int currentRow, const ScaleEditor &editor);
    int editScaleCommand(int currentRow, const ScaleEditor &editor);
    int deleteScaleCommand(int currentRow, const ScaleDeleteConfirm &confirm);
    int searchScaleCommand(int currentRow, const SearchPicker &picker);

    // Interpretations of one target.
    void LoadInterpretations(int targetKey);
    void InsertInterpretation(const RInterpretationData &item, int targetKey);
    const RecordTableModel &interpretations() const { return m_interpretations.interpretations(); }
    RecordTableModel &interpretations() { return m_interpretations.interpretations(); }
    void UpdateInterpretation(const RInterpretationData &item);
    void DeleteInterpretation(int key);
    // The target page's commands over the grid's current row (-1 none); each gives the row to
    // make current. Adding and editing need a target focused in the scheme tree.
    int addInterpretationCommand(int currentRow, const InterpretationDialogEditor &editor);
    int editInterpretationCommand(int currentRow, const InterpretationDialogEditor &editor);
    int deleteInterpretationCommand(int currentRow);

    // Comparisons.
    int AddComparison(const RInterpretationData &item, int targetKey);
    int AddOrComparison(int targetKey);
    int AddCompare(int targetKey, int orKey, const QString &no, const QString &yes, const QString &evaluate);
    void UpdateComparison(const RInterpretationData &item);
    void DeleteComparison(int key);
    // The comparison tree of the target page and its focused node (the selection's current index).
    ComparisonTreeModel &comparisonTree() { return m_comparisonEditor.tree(); }
    QItemSelectionModel &comparisonSelection() { return m_comparisonEditor.selection(); }
    void LoadComparisonTree(int targetKey);
    // The comparison tree's commands, by its focused node; those that add or edit act for the
    // target focused in the scheme tree and do nothing without one. Each may throw DatabaseError.
    void addComparisonCommand(const ComparisonDialogs &dialogs);
    void addOrComparisonCommand();
    void nestComparisonCommand(const ComparisonDialogs &dialogs);
    void addCompareCommand(const ComparisonDialogs &dialogs);
    void editComparisonCommand(const ComparisonDialogs &dialogs);
    void deleteComparisonCommand();

    // Lets go of every data set bound to the tables, before they are dropped and made again.
    void releaseDataSets();

    // Takes the author to the item a problem of the check is about: its scheme node (a group
    // for a question or an answer, the motivation of a scale, the target of an interpretation or
    // a comparison) becomes the focused node; a question's or an answer's row of the group's
    // question tree, and a comparison's node of the target's comparison tree, become the focused
    // ones. The page that shows the node is the caller's to show (it reads what is focused).
    // False when the item is no longer there. May throw DatabaseError.
    bool focusProblem(const CheckItem &problem);
    // The rows of the scales and interpretations data sets holding that key; -1 when none.
    int scaleRowOf(int key) { return m_scales.rowOfKey(key); }
    int interpretationRowOf(int key) const { return m_interpretations.rowOfKey(key); }

    // The history of the edits. Recording starts once the owner of the connection installs it
    // (the editor does, a script does not); every edit then made inside one of its steps is
    // one step of the history, and the step remembers where the focus stood.
    UndoLog &undoLog() { return m_undo; }
    // Takes back (makes again) the last edit: the rows it put back, took away or changed are
    // announced, so every view follows them and keeps its place (a step too wide to tell row by
    // row is announced as a reset), and the focus goes back to where it stood before (after) the
    // edit, as far as those items still exist. Edits a page still holds are stored first, as the
    // last edit. Nothing happens with nothing to do; a database error leaves the step where it
    // was and is thrown (DatabaseError).
    void undo();
    void redo();

    // Edits a page holds and has not stored yet (the group page stores when an editor is left,
    // which a click on a toolbar or a hot key never does). The page registers how to store them
    // and how to tell whether it holds any; every command that reads the whole database stores
    // them first.
    void setPageEdits(std::function<void()> store, std::function<bool()> pending = {})
    {
        m_pageEdits = std::move(store);
        m_pageEditsPending = std::move(pending);
    }
    void commitPageEdits();

    // The editor shares the database with other programs (scripts): from now on it notices their
    // commits (see ExternalChanges; the editor's edge and window ask it). When another program
    // has committed, the page's pending edits are stored only if the group they belong to is
    // still stored as the page showed it (otherwise they stay in the page, and the author is
    // told), the history is forgotten (its steps were recorded over rows that may now be others),
    // and every view reads the content again, keeping its expanded branches and the focused
    // items by key where they still exist. A script's controller never watches.
    void watchExternalChanges();
    // nullptr until watched.
    ExternalChanges *externalChanges() const { return m_external.get(); }

private:
    int focusedGroupKey() const;
    void reloadScheme();
    EditFocus editFocus() const;
    // After undo or redo the views hear of the rows the step changed, and the focus goes to `focus`.
    void showHistoryMove(const QVariant &focus);
    // The focus back on the items of `at`, as far as they still exist; quietly: without telling
    // the page that shows the node (it keeps what it holds).
    void restoreFocus(const EditFocus &at, bool quietly = false);
    // What another program's commit asks of the editor (see watchExternalChanges).
    void rereadAfterExternalChange();
    // The group page's pending edits still fit the group as it is stored.
    bool shownGroupStillStored();
    // The command's changes as one labelled step of the history (nested in the edge's step).
    UndoLog::Step step(const QString &label) { return UndoLog::Step(m_undo, label); }
    // What a step's label calls a row of the question tree and a row of the scales.
    QString questionRowName(const QModelIndex &row) const;
    QString scaleName(int row) const;

    QSqlDatabase m_database;
    Prompts &m_prompts;
    SchemeNotifier m_notifier;
    SchemeTreeModel m_schemeTree;
    QItemSelectionModel m_schemeSelection{&m_schemeTree};
    ChartModel m_chart;
    QItemSelectionModel m_chartSelection{&m_chart};

    SchemeStore m_scheme;
    QuestionStore m_questions;
    ScaleStore m_scales;
    InterpretationStore m_interpretations;
    InterpretationCommands m_interpretationCommands{m_database, m_interpretations, m_prompts};
    ComparisonStore m_comparisons;
    ComparisonEditor m_comparisonEditor{m_comparisons, m_prompts, m_notifier};
    GroupCommunities m_groupCommunities;
    QuestionEditor m_questionEditor;
    QuestionCommands m_questionCommands{m_questionEditor, m_prompts};

    UndoLog m_undo{m_database};
    std::function<void()> m_pageEdits;
    std::function<bool()> m_pageEditsPending;
    // The group page as last shown or stored, to tell whether another program changed it since.
    GroupPageState m_shownGroup;
    int m_shownGroupTarget = 0;
    bool m_schemeLoaded = false;
    int m_currentMotivationID = -1;
    int m_currentGroupID = 0;
    // Last, so that it lets go of the connection's commit hook first.
    std::unique_ptr<ExternalChanges> m_external;
};
