#include "core/scoring/comparisontreefollower.h"

#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/scoring/comparisonstore.h"
#include "core/scoring/comparisontreemodel.h"
#include "core/store/databaseerror.h"

#include <QItemSelectionModel>

#include <algorithm>

ComparisonTreeFollower::ComparisonTreeFollower(ComparisonStore &store, ComparisonTreeModel &tree,
                                               QItemSelectionModel &selection)
    : m_store(store), m_tree(tree), m_selection(selection)
{
}

void ComparisonTreeFollower::follow(const SchemeNotifier &notifier)
{
    QObject::connect(&notifier, &SchemeNotifier::contentChanged, &m_tree, [this](const ContentChanges &changes) {
        if (m_target != -1 && std::any_of(changes.begin(), changes.end(), [this](const ContentChange &c) { return concerns(c); }))
            reread();
    });
    // Once the shown target is deleted, with its motivation or alone, no command may act on its
    // items any more (its rows stay in the table, where nothing reaches them).
    QObject::connect(&notifier, &SchemeNotifier::rowRemoved, &m_tree, [this](int kind, int) {
        if (m_target != -1 && (kind == SchemeNodeData::Motivation || kind == SchemeNodeData::Target))
            reread();
    });
    // After a change of the whole content (an import) the shown target is read again, or the
    // tree emptied when the target is gone.
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_tree, [this] {
        if (m_target != -1)
            reread();
    });
}

void ComparisonTreeFollower::show(int targetKey)
{
    std::vector<ComparisonRow> rows = m_store.comparisonsOfTarget(targetKey);
    m_selection.clear();
    m_tree.setNodes(ComparisonTreeModel::arrange(std::move(rows)));
    m_target = targetKey;
}

void ComparisonTreeFollower::forget()
{
    m_selection.clear();
    m_tree.clear();
    m_target = -1;
}

bool ComparisonTreeFollower::concerns(const ContentChange &change) const
{
    if (change.table == QLatin1String("comparsions"))
        return change.parentKey == m_target || m_tree.findItem(change.key).isValid();
    if (change.table == QLatin1String("targets"))
        return change.key == m_target;
    return false;
}

void ComparisonTreeFollower::reread()
{
    try {
        if (!m_store.hasTarget(m_target)) {
            forget();
            return;
        }
        m_tree.syncNodes(ComparisonTreeModel::arrange(m_store.comparisonsOfTarget(m_target)));
    } catch (const DatabaseError &) {
        // The writer's own statements went through; a tree that cannot be read shows nothing.
        forget();
    }
}
