#pragma once

#include "core/questions/questionmover.h"
#include "core/questions/questionschemelink.h"
#include "core/questions/questiontreefollower.h"
#include "core/questions/questiontreemodel.h"
#include "core/store/contentchange.h"

#include <QItemSelectionModel>
#include <QSqlDatabase>

class QuestionStore;
class SchemeNotifier;
class SchemeTreeModel;

// The question tree of the group on the group page and every change made from it: loading a
// group, adding, editing, deleting and moving questions, lists and answers. Each change is
// stored and announced through the notifier; the question tree and the scheme tree follow it.
// The focused row is the current index of the tree's selection.
class QuestionEditor
{
public:
    QuestionEditor(const QSqlDatabase &db, QuestionStore &store, SchemeTreeModel &schemeTree,
                   QItemSelectionModel &schemeSelection, SchemeNotifier &notifier, std::function<void()> rebuildChart);
    QuestionEditor(const QuestionEditor &) = delete;
    QuestionEditor &operator=(const QuestionEditor &) = delete;

    QuestionTreeModel &tree() { return m_tree; }
    const QuestionTreeModel &tree() const { return m_tree; }
    QItemSelectionModel &selection() { return m_selection; }
    QModelIndex focusedRow() const { return m_selection.currentIndex(); }
    void focusRow(const QModelIndex &row);
    // The group whose content the tree shows; -1 before the first load.
    int LoadedGroupID() const { return m_follower.shownGroup(); }
    // The group a new question goes into when none is named (see QuestionSchemeLink).
    int focusedGroupKey() const { return m_scheme.focusedGroupKey(); }

    // Fills the tree with the group of a group node, or of a question node; nothing for another
    // node, for group -1, or for the group already shown (its rows and their state stay).
    void LoadGroupQuestions(const QModelIndex &schemeNode);

    // Rows appended to the tree alone; the caller has stored what they show.
    QModelIndex AddQuestionNode(int key, const QString &male, const QModelIndex &parentRow, const QString &type,
                                const QString &female);
    QModelIndex AddListNode(int key, const QString &title);
    // Invalid when questionRow is not a question row. The answer's position is the caller's.
    QModelIndex AddAnswerNode(const QModelIndex &questionRow, int key, int scaleKey, const QString &calculation,
                              const QString &gotoCode, const QString &female, const QString &male,
                              const QString &code);

    // Each in one transaction, so a failure deletes nothing; the rows (and the scheme node of a
    // question or list) go once the rows are gone from the database. A list takes its members
    // and their answers with it.
    void DeleteAnswer(int key);
    void DeleteQuestion(int key);
    void DeleteList(int key);

    // Moves the focused row one place. A failed move reads the group again, so the tree shows
    // what the database holds, and throws the error on.
    void MoveQuestionItem(bool up);

    // A new question: into the focused list (intoList), into the list of a focused member, else
    // into the group of the focused scheme node, where it also gets a scheme node.
    void AddQuestion(const QString &male, const QString &female, bool intoList, int community, const QString &type);
    void AddList(const QString &title);
    // A new last answer of the row's question (for an answer row, of its question).
    void AddAnswer(const QModelIndex &row, const QString &code, int scaleKey, const QString &calculation,
                   const QString &gotoCode, const QString &female, const QString &male);
    // questionKey -1 takes the question of the focused row; -1 (nothing stored) when there is none.
    int InsertAnswer(const QString &code, const QString &male, int questionKey, int position, int scaleKey,
                     const QString &calculation, const QString &gotoCode, const QString &female);

    // A failure to store the community is ignored: the question then has none.
    void SetQuestionCommunity(int key, int community);
    void UpdateQuestion(int key, const QString &male, int community, const QString &type, const QString &female);
    void UpdateListTitle(int key, const QString &male, const QString &female);
    void UpdateAnswer(int key, const QString &code, int scaleKey, const QString &calculation, const QString &gotoCode,
                      const QString &female, const QString &male);
    // Caption and name of a scale; empty when there is no such scale.
    QString FullScaleName(int scaleKey);

    // Keeping the two trees on the same item. The scheme node of a question or list row of the
    // group (invalid for a member, an answer, or a row without a node); focusing the first
    // question or list row of a question node's key (nothing when there is none).
    QModelIndex schemeNodeOfRow(const QModelIndex &row) const;
    void focusRowOfSchemeNode(const QModelIndex &schemeNode);

private:
    // Tells the views of rows just written; a removed row with the group that held it.
    void announce(ContentChange::Kind kind, const QString &table, int key, int removedFrom = 0);

    QSqlDatabase m_db;
    SchemeNotifier &m_notifier;
    QuestionStore &m_store;
    QuestionTreeModel m_tree;
    QItemSelectionModel m_selection{&m_tree};
    QuestionSchemeLink m_scheme;
    QuestionTreeFollower m_follower{m_db, m_tree};
    QuestionMover m_mover;
};
