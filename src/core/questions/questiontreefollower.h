#pragma once

#include "core/store/contentchange.h"

#include <QSqlDatabase>

class QuestionTreeModel;
class SchemeNotifier;

// Keeps the question tree on what the database holds for the group it shows. It follows the
// notifier: a write to a row of that group (its questions and lists, their members, their
// answers, a scale an answer names) reads the group again and brings the tree to it row by row,
// so the rows that stay keep their selection and expanded state; rows of other groups are no
// business of it. A group that is gone, and a wholesale change, leave the tree empty, to be read
// when the group is next shown.
class QuestionTreeFollower
{
public:
    QuestionTreeFollower(const QSqlDatabase &db, QuestionTreeModel &tree);
    QuestionTreeFollower(const QuestionTreeFollower &) = delete;
    QuestionTreeFollower &operator=(const QuestionTreeFollower &) = delete;

    void follow(const SchemeNotifier &notifier);

    // Reads the group into the tree (a reset); on a failure the tree is empty, no group is shown,
    // and the error is thrown on.
    void show(int groupKey);
    // Shows no group.
    void forget();
    // The group the tree shows; -1 none.
    int shownGroup() const { return m_group; }

private:
    bool concerns(const ContentChange &change) const;
    void contentChanged(const ContentChanges &changes);
    void schemeRowRemoved(int kind, int key);
    // Reads the shown group again and brings the tree to it.
    void reread();

    QSqlDatabase m_db;
    QuestionTreeModel &m_tree;
    int m_group = -1;
};
