#pragma once

#include "core/scheme/schemenodedata.h"
#include "core/scoring/comparisontreefollower.h"
#include "core/scoring/comparisontreemodel.h"
#include "core/store/contentchange.h"
#include "core/scoring/scoringdialogs.h"

#include <QItemSelectionModel>

class ComparisonStore;
class Prompts;
class SchemeNotifier;

// The comparison tree of the target page and every command given on it. Each change is stored
// and announced through the notifier; the tree follows it. The focused node is the current index of the tree's
// selection. Commands that add or edit take the key of the target they act for; -1 (no target
// in hand) makes them do nothing.
class ComparisonEditor
{
public:
    ComparisonEditor(ComparisonStore &store, Prompts &prompts, SchemeNotifier &notifier);
    ComparisonEditor(const ComparisonEditor &) = delete;
    ComparisonEditor &operator=(const ComparisonEditor &) = delete;

    ComparisonTreeModel &tree() { return m_tree; }
    QItemSelectionModel &selection() { return m_selection; }
    QModelIndex focusedNode() const { return m_selection.currentIndex(); }
    void focus(const QModelIndex &node);
    // The target whose items the tree shows; -1 before the first load.
    int loadedTargetID() const { return m_follower.shownTarget(); }

    // The key of a target node, -1 for any other node.
    static int targetKeyOf(const SchemeNodeData &node);

    // Fills the tree with the items of the target, none focused.
    void LoadComparisonTree(int targetKey);

    // "Добавить": a group beside a focused group, a condition into the group of a focused
    // condition of a group, otherwise a calculation or text item.
    void addCommand(int targetKey, const ComparisonDialogs &dialogs);
    // "Добавить условие \"ИЛИ\"": an empty group at the end, not focused.
    void addOrGroupCommand(int targetKey);
    // "Вложить в \"ИЛИ\"": a condition into a focused group, or into the group of a focused
    // condition of a group; on anything else nothing.
    void nestCommand(int targetKey, const ComparisonDialogs &dialogs);
    // "Добавить сравнение": a condition at the top level.
    void addConditionCommand(int targetKey, const ComparisonDialogs &dialogs);
    // "Редактировать": the dialog of the focused item's kind; a group has nothing to edit.
    void editCommand(int targetKey, const ComparisonDialogs &dialogs);
    // "Удалить": asks first; only Yes deletes the item, a group with its conditions.
    void deleteCommand();

private:
    void addItem(int targetKey, const ComparisonDialogs &dialogs);
    void addCondition(int targetKey, const QModelIndex &group, const ComparisonDialogs &dialogs);
    QModelIndex groupOf(const QModelIndex &node) const;
    // Tells the views of an item of the target just written.
    void announce(ContentChange::Kind kind, int key, int targetKey);

    ComparisonStore &m_store;
    Prompts &m_prompts;
    SchemeNotifier &m_notifier;
    ComparisonTreeModel m_tree;
    QItemSelectionModel m_selection{&m_tree};
    ComparisonTreeFollower m_follower{m_store, m_tree, m_selection};
};
