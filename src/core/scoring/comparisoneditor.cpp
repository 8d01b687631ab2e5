/*
 * Carries out the commands given on the comparison tree. An adding command first works out from
 * the focused node what to create and where, then runs a dialog unless it adds an empty group,
 * writes through the store and announces the written key. Editing and deleting follow the same
 * path, from the focused item through a dialog or a question to the store and the notifier. No
 * command touches the tree's rows itself: the follower subscribed to the notifier brings them up
 * to date, so the store must be written before the announcement.
 */
#include "core/scoring/comparisoneditor.h"

#include "core/prompts/prompts.h"
#include "core/scheme/schemenotifier.h"
#include "core/scoring/comparisonstore.h"

namespace {

// Case is ignored, so "TEXT" counts as text too; any other value, an empty one included, makes the
// item a calculation.
bool isText(const RInterpretationData &item)
{
    return item.TypeText.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
}

// Spaces alone count as blank, but one filled field is enough: a condition with only yes = "5"
// gets stored. The trimming works on copies, so the fields keep their spaces.
bool allBlank(const ConditionDialogState &condition)
{
    return condition.evaluate.trimmed().isEmpty() && condition.yes.trimmed().isEmpty()
           && condition.no.trimmed().isEmpty();
}

}

// The follower is declared after the store reference, the tree and the selection it is built from;
// keep that order, as members are initialised in order of declaration.
ComparisonEditor::ComparisonEditor(ComparisonStore &store, Prompts &prompts, SchemeNotifier &notifier)
    : m_store(store), m_prompts(prompts), m_notifier(notifier)
{
    m_follower.follow(notifier);
}

void ComparisonEditor::announce(ContentChange::Kind kind, int key, int targetKey)
{
    // Conditions, groups, calculations and texts are all announced under this one name.
    m_notifier.announce(kind, QStringLiteral("comparsions"), key, targetKey);
}

int ComparisonEditor::targetKeyOf(const SchemeNodeData &node)
{
    return node.Kind == SchemeNodeData::Target ? node.ID : -1;
}

void ComparisonEditor::LoadComparisonTree(int targetKey)
{
    m_follower.show(targetKey);
}

void ComparisonEditor::focus(const QModelIndex &node)
{
    // The node becomes current and the sole selected row in one call, so the two cannot drift
    // apart.
    m_selection.setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex ComparisonEditor::groupOf(const QModelIndex &node) const
{
    switch (m_tree.item(node).NodeType) {
    case ComparisonTreeModel::OrGroup:
        return node;
    case ComparisonTreeModel::OrMember:
        // A condition whose group is missing has no group to go into.
        return node.parent();
    default:
        return QModelIndex();
    }
}

void ComparisonEditor::addCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    const QModelIndex focused = focusedNode();
    switch (m_tree.item(focused).NodeType) {
    case ComparisonTreeModel::OrGroup:
        addOrGroupCommand(targetKey);
        return;
    case ComparisonTreeModel::OrMember:
        if (!m_tree.isOrphan(focused)) {
            nestCommand(targetKey, dialogs);
            return;
        }
        // A condition standing alone at the top level is added beside like any top-level item.
        break;
    default:
        break;
    }
    addItem(targetKey, dialogs);
}

// Relies on addCommand having turned away a target of -1.
void ComparisonEditor::addItem(int targetKey, const ComparisonDialogs &dialogs)
{
    ComparisonItemValues values;
    values.caption = QStringLiteral("Создание сравнения");
    values.item.InterpretationID = -1;
    // A dialog that is not set counts as a cancelled one: nothing is stored or announced.
    if (!dialogs.interpretation || !dialogs.interpretation(values))
        return;
    announce(ContentChange::Inserted, m_store.AddComparison(values.item, targetKey), targetKey);
}

void ComparisonEditor::addOrGroupCommand(int targetKey)
{
    if (targetKey == -1)
        return;
    announce(ContentChange::Inserted, m_store.AddOrComparison(targetKey), targetKey);
}

void ComparisonEditor::nestCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    // A condition without a group gives an invalid parent here, so nothing is added.
    const QModelIndex group = groupOf(focusedNode());
    if (group.isValid())
        addCondition(targetKey, group, dialogs);
}

void ComparisonEditor::addConditionCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    addCondition(targetKey, QModelIndex(), dialogs);
}

void ComparisonEditor::addCondition(int targetKey, const QModelIndex &group, const ComparisonDialogs &dialogs)
{
    ConditionDialogState condition;
    if (!dialogs.condition || !dialogs.condition(condition) || allBlank(condition))
        return;
    // The group is held by its key across the dialog: the index is only read once it is over.
    const int groupKey = group.isValid() ? m_tree.item(group).ComparsionID : -1;
    // The order here is no, yes, evaluate, while updateCompare takes evaluate, yes, no; all are
    // strings, so a mix-up would still compile. A groupKey of -1 stands for the top level.
    const int key = m_store.AddCompare(targetKey, groupKey, condition.no, condition.yes, condition.evaluate);
    announce(ContentChange::Inserted, key, targetKey);
    // Looked up only after the announcement, since the follower adds the row in response to it. If
    // the tree does not hold the key, the focus stays where it was.
    const QModelIndex added = m_tree.findItem(key);
    if (added.isValid())
        focus(added);
}

void ComparisonEditor::editCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    const QPersistentModelIndex focused(focusedNode());
    // A copy, so the key and kind remain those of the item the dialog was opened on, whatever
    // happens to the tree meanwhile.
    RInterpretationData node = m_tree.item(focused);
    switch (node.NodeType) {
    case ComparisonTreeModel::OrMember:
    case ComparisonTreeModel::Condition: {
        // Filled by position: evaluate, yes, no.
        ConditionDialogState condition{node.Evaluate, node.Yes, node.No};
        if (!dialogs.condition || !dialogs.condition(condition))
            return;
        m_store.updateCompare(node.ComparsionID, targetKey, condition.evaluate, condition.yes, condition.no);
        announce(ContentChange::Changed, node.ComparsionID, loadedTargetID());
        return;
    }
    case ComparisonTreeModel::Calculation:
    case ComparisonTreeModel::Text: {
        ComparisonItemValues values;
        values.caption = QStringLiteral("Редактирование сравнения");
        RInterpretationData &item = values.item;
        // The values come fresh from the store; the key and the type are then set from the tree's
        // node.
        item = m_store.readComparison(node.ComparsionID);
        item.ComparsionID = node.ComparsionID;
        item.TypeText = node.NodeType == ComparisonTreeModel::Text ? QStringLiteral("text") : QStringLiteral("calc");
        // Not -1: the dialog opens on the item's values.
        item.InterpretationID = 0;
        if (!dialogs.interpretation || !dialogs.interpretation(values))
            return;
        // The dialog may have changed the type, so the kind is derived again: a text item returned
        // as "calc" is stored as a calculation.
        item.NodeType = isText(item) ? ComparisonTreeModel::Text : ComparisonTreeModel::Calculation;
        m_store.UpdateComparison(item);
        announce(ContentChange::Changed, node.ComparsionID, loadedTargetID());
        return;
    }
    default:
        return;
    }
}

void ComparisonEditor::deleteCommand()
{
    const QPersistentModelIndex focused(focusedNode());
    if (!focused.isValid())
        return;
    // Copied because the key is still needed for the announcement, after the row has been deleted.
    const RInterpretationData node = m_tree.item(focused);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Вы действительно хотите удалить сравнение ")
                                                               + node.Name + QStringLiteral(", ") + node.MarkScale))
        return;
    // The store takes every row naming the key as its group too, also those shown apart because
    // the key is no group's: the tree reads them all again.
    m_store.DeleteComparison(node.ComparsionID);
    announce(ContentChange::Removed, node.ComparsionID, loadedTargetID());
}
