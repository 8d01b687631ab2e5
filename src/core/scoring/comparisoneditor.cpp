#include "core/scoring/comparisoneditor.h"

#include "core/prompts/commandguard.h"
#include "core/prompts/prompts.h"
#include "core/scheme/schemenotifier.h"
#include "core/scoring/comparisonstore.h"

namespace {

bool isText(const RInterpretationData &item)
{
    return item.TypeText.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
}

bool allBlank(const QString &evaluate, const QString &yes, const QString &no)
{
    return evaluate.trimmed().isEmpty() && yes.trimmed().isEmpty() && no.trimmed().isEmpty();
}

}

ComparisonEditor::ComparisonEditor(ComparisonStore &store, Prompts &prompts, SchemeNotifier &notifier)
    : m_store(store), m_prompts(prompts)
{
    // After a change of the whole content (an import) the shown target is read again, or the
    // tree emptied when the target is gone. A failure to read is shown here and goes no further.
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_tree, [this] {
        if (m_loadedTargetID != -1)
            runCommand(m_prompts, [this] {
                if (m_store.hasTarget(m_loadedTargetID))
                    LoadComparisonTree(m_loadedTargetID);
                else
                    forget();
            });
    });
    // Once the shown target is deleted, with its motivation or alone, no command may act on its
    // items any more (its rows stay in the table, where nothing reaches them).
    QObject::connect(&notifier, &SchemeNotifier::rowRemoved, &m_tree, [this](int kind, int) {
        if (m_loadedTargetID == -1 || (kind != SchemeNodeData::Motivation && kind != SchemeNodeData::Target))
            return;
        runCommand(m_prompts, [this] {
            if (!m_store.hasTarget(m_loadedTargetID))
                forget();
        });
    });
}

void ComparisonEditor::forget()
{
    m_selection.clear();
    m_tree.clear();
    m_loadedTargetID = -1;
}

int ComparisonEditor::targetKeyOf(const SchemeNodeData &node)
{
    return node.Kind == SchemeNodeData::Target ? node.ID : -1;
}

void ComparisonEditor::LoadComparisonTree(int targetKey)
{
    std::vector<ComparisonRow> rows = m_store.ComparisonsOfTarget(targetKey);
    m_selection.clear();
    m_tree.setNodes(ComparisonTreeModel::arrange(std::move(rows)));
    m_loadedTargetID = targetKey;
}

void ComparisonEditor::focus(const QModelIndex &node)
{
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

void ComparisonEditor::AddCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    const QModelIndex focused = focusedNode();
    switch (m_tree.item(focused).NodeType) {
    case ComparisonTreeModel::OrGroup:
        AddOrGroupCommand(targetKey);
        return;
    case ComparisonTreeModel::OrMember:
        if (!m_tree.isOrphan(focused)) {
            NestCommand(targetKey, dialogs);
            return;
        }
        // A condition standing alone at the top level is added beside like any top-level item.
        break;
    default:
        break;
    }
    addItem(targetKey, dialogs);
}

void ComparisonEditor::addItem(int targetKey, const ComparisonDialogs &dialogs)
{
    RInterpretationData item;
    item.InterpretationID = -1;
    if (!dialogs.interpretation || !dialogs.interpretation(item, QStringLiteral("Создание сравнения")))
        return;
    const int key = m_store.AddComparison(item, targetKey);
    // What the node keeps of the item is what loading would give it.
    RInterpretationData node;
    node.NodeType = isText(item) ? ComparisonTreeModel::Text : ComparisonTreeModel::Calculation;
    node.ComparsionID = key;
    if (node.NodeType == ComparisonTreeModel::Text) {
        node.MarkScale = item.MarkScale;
        node.Visible = item.Visible;
    } else {
        node.Func = item.Func;
        node.Args = item.Args;
    }
    node.Text = item.Text;
    node.Name = item.Name;
    m_tree.appendItem(QModelIndex(), node);
}

void ComparisonEditor::AddOrGroupCommand(int targetKey)
{
    if (targetKey == -1)
        return;
    RInterpretationData node;
    node.NodeType = ComparisonTreeModel::OrGroup;
    node.ComparsionID = m_store.AddOrComparison(targetKey);
    m_tree.appendItem(QModelIndex(), node);
}

void ComparisonEditor::NestCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    const QModelIndex group = groupOf(focusedNode());
    if (group.isValid())
        addCondition(targetKey, group, dialogs);
}

void ComparisonEditor::AddConditionCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    addCondition(targetKey, QModelIndex(), dialogs);
}

void ComparisonEditor::addCondition(int targetKey, const QModelIndex &group, const ComparisonDialogs &dialogs)
{
    QString evaluate;
    QString yes;
    QString no;
    if (!dialogs.condition || !dialogs.condition(evaluate, yes, no) || allBlank(evaluate, yes, no))
        return;
    // The group is held by its key across the dialog: the index is only read once it is over.
    const int groupKey = group.isValid() ? m_tree.item(group).ComparsionID : -1;
    RInterpretationData node;
    node.NodeType = group.isValid() ? ComparisonTreeModel::OrMember : ComparisonTreeModel::Condition;
    node.ComparsionID = m_store.AddCompare(targetKey, groupKey, no, yes, evaluate);
    node.Evaluate = evaluate;
    node.Yes = yes;
    node.No = no;
    focus(m_tree.appendItem(group, node));
}

void ComparisonEditor::EditCommand(int targetKey, const ComparisonDialogs &dialogs)
{
    if (targetKey == -1)
        return;
    const QPersistentModelIndex focused(focusedNode());
    RInterpretationData node = m_tree.item(focused);
    switch (node.NodeType) {
    case ComparisonTreeModel::OrMember:
    case ComparisonTreeModel::Condition: {
        QString evaluate = node.Evaluate;
        QString yes = node.Yes;
        QString no = node.No;
        if (!dialogs.condition || !dialogs.condition(evaluate, yes, no))
            return;
        m_store.UpdateCompare(node.ComparsionID, targetKey, evaluate, yes, no);
        node.Evaluate = evaluate;
        node.Yes = yes;
        node.No = no;
        m_tree.setItem(focused, node);
        return;
    }
    case ComparisonTreeModel::Calculation:
    case ComparisonTreeModel::Text: {
        RInterpretationData item = m_store.ReadComparison(node.ComparsionID);
        item.ComparsionID = node.ComparsionID;
        item.TypeText = node.NodeType == ComparisonTreeModel::Text ? QStringLiteral("text") : QStringLiteral("calc");
        // Not -1: the dialog opens on the item's values.
        item.InterpretationID = 0;
        if (!dialogs.interpretation || !dialogs.interpretation(item, QStringLiteral("Редактирование сравнения")))
            return;
        item.NodeType = isText(item) ? ComparisonTreeModel::Text : ComparisonTreeModel::Calculation;
        m_store.UpdateComparison(item);
        node.NodeType = item.NodeType;
        node.Name = item.Name;
        node.MarkScale = item.MarkScale;
        node.Visible = item.Visible;
        node.Func = item.Func;
        node.Args = item.Args;
        node.Text = item.Text;
        m_tree.setItem(focused, node);
        return;
    }
    default:
        return;
    }
}

void ComparisonEditor::DeleteCommand()
{
    const QPersistentModelIndex focused(focusedNode());
    if (!focused.isValid())
        return;
    const RInterpretationData node = m_tree.item(focused);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Вы действительно хотите удалить сравнение ")
                                                               + node.Name + QStringLiteral(", ") + node.MarkScale))
        return;
    m_store.DeleteComparison(node.ComparsionID);
    m_tree.removeItem(focused);
    // The second statement takes every row naming the key as its group, also those shown apart
    // because the key is no group's.
    m_tree.removeOrphansOf(node.ComparsionID);
}
