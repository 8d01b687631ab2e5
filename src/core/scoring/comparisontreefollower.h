#pragma once

#include "core/store/contentchange.h"

class ComparisonStore;
class ComparisonTreeModel;
class QItemSelectionModel;
class SchemeNotifier;

// Keeps the comparison tree on what the database holds for the target it shows. A write to an
// item of that target reads the target's items again and brings the tree to them node by node,
// so the nodes that stay keep the selection; items of other targets are no business of it. When
// the target is gone the tree shows nothing; after a wholesale change it is read again.
class ComparisonTreeFollower
{
public:
    ComparisonTreeFollower(ComparisonStore &store, ComparisonTreeModel &tree, QItemSelectionModel &selection);
    ComparisonTreeFollower(const ComparisonTreeFollower &) = delete;
    ComparisonTreeFollower &operator=(const ComparisonTreeFollower &) = delete;

    void follow(const SchemeNotifier &notifier);

    // Reads the target's items into the tree (a reset), none focused.
    void show(int targetKey);
    // Shows no target any more.
    void forget();
    // The target whose items the tree shows; -1 none.
    int shownTarget() const { return m_target; }

private:
    bool concerns(const ContentChange &change) const;
    // Reads the shown target again and brings the tree to it; forgets a target that is gone.
    void reread();

    ComparisonStore &m_store;
    ComparisonTreeModel &m_tree;
    QItemSelectionModel &m_selection;
    int m_target = -1;
};
