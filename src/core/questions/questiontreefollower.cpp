#include "core/questions/questiontreefollower.h"

#include "core/questions/questiontreeloader.h"
#include "core/questions/questiontreemodel.h"
#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <algorithm>

QuestionTreeFollower::QuestionTreeFollower(const QSqlDatabase &db, QuestionTreeModel &tree)
    : m_db(db), m_tree(tree)
{
}

void QuestionTreeFollower::follow(const SchemeNotifier &notifier)
{
    QObject::connect(&notifier, &SchemeNotifier::contentChanged, &m_tree,
                     [this](const ContentChanges &changes) { contentChanged(changes); });
    // The scheme's deletions come as scheme rows: a question or list node, or a motivation,
    // target or group that may have taken the shown group with it.
    QObject::connect(&notifier, &SchemeNotifier::rowRemoved, &m_tree,
                     [this](int kind, int key) { schemeRowRemoved(kind, key); });
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_tree, [this] { forget(); });
}

void QuestionTreeFollower::show(int groupKey)
{
    m_group = groupKey;
    std::vector<QuestionTreeModel::LoadedRow> rows;
    try {
        rows = QuestionTreeLoader(m_db).read(groupKey);
    } catch (...) {
        // Nothing of the group is shown, and it is read again when it is next shown.
        forget();
        throw;
    }
    m_tree.setRows(std::move(rows));
}

void QuestionTreeFollower::forget()
{
    m_group = -1;
    m_tree.clear();
}

bool QuestionTreeFollower::concerns(const ContentChange &change) const
{
    const bool removed = change.kind == ContentChange::Removed;
    if (change.table == QLatin1String("questions")) {
        // A removed row's group may be unknown; its row in the tree says it was shown.
        return (!removed && change.parentKey == m_group) || m_tree.findQuestionOrList(change.key).isValid();
    }
    if (change.table == QLatin1String("answers")) {
        return (!removed && m_tree.findRow(RQuestionTreeRow::Question, change.parentKey).isValid())
               || m_tree.findRow(RQuestionTreeRow::Answer, change.key).isValid();
    }
    if (change.table == QLatin1String("scales")) {
        // An answer names its scale on its "Шкала:" line.
        bool named = false;
        for (int top = 0; top < m_tree.rowCount() && !named; ++top) {
            const QModelIndex row = m_tree.index(top, 0);
            for (int inner = 0; inner < m_tree.rowCount(row) && !named; ++inner) {
                const QModelIndex child = m_tree.index(inner, 0, row);
                named = m_tree.row(child).ScaleID == change.key;
                for (int answer = 0; answer < m_tree.rowCount(child) && !named; ++answer)
                    named = m_tree.row(m_tree.index(answer, 0, child)).ScaleID == change.key;
            }
        }
        return named;
    }
    if (change.table == QLatin1String("groups"))
        return removed && change.key == m_group;
    return false;
}

void QuestionTreeFollower::contentChanged(const ContentChanges &changes)
{
    if (m_group == -1)
        return;
    if (std::any_of(changes.begin(), changes.end(), [this](const ContentChange &c) { return concerns(c); }))
        reread();
}

void QuestionTreeFollower::schemeRowRemoved(int kind, int key)
{
    if (m_group == -1)
        return;
    if (kind == SchemeNodeData::Question) {
        if (m_tree.findQuestionOrList(key).isValid())
            reread();
        return;
    }
    // A motivation, target or group: whether the shown group went with it is the database's to say.
    reread();
}

void QuestionTreeFollower::reread()
{
    std::vector<QuestionTreeModel::LoadedRow> rows;
    try {
        if (Sql::scalar(m_db, QStringLiteral("select iGroupID from groups where iGroupID = :1"), Sql::args(m_group))
                .isNull()) {
            forget();
            return;
        }
        rows = QuestionTreeLoader(m_db).read(m_group);
    } catch (const DatabaseError &) {
        // The writer's own statements went through; a tree that cannot be read shows nothing,
        // and the group is read again when it is next shown.
        forget();
        return;
    }
    m_tree.syncRows(std::move(rows));
}
