#include "core/questions/questionmover.h"

#include "core/questions/questionschemelink.h"
#include "core/questions/questiontreemodel.h"
#include "core/scheme/schemenotifier.h"
#include "core/store/contentparents.h"
#include "core/store/sql.h"

#include <QList>

namespace {

// The first column of every row of a query, as keys.
QList<int> keys(QSqlQuery query)
{
    QList<int> out;
    while (query.next())
        out << query.value(0).toInt();
    return out;
}

}

QuestionMover::QuestionMover(const QSqlDatabase &db, const QuestionTreeModel &tree, QuestionSchemeLink &scheme,
                             SchemeNotifier &notifier)
    : m_db(db), m_tree(tree), m_scheme(scheme), m_notifier(notifier)
{
}

void QuestionMover::announceChanged(const QString &table, const QList<int> &keys)
{
    if (m_notifier.batched())
        return;
    ContentChanges changes;
    for (int key : keys)
        changes << ContentParents::change(m_db, ContentChange::Changed, table, key);
    m_notifier.announce(changes);
}

void QuestionMover::move(const QModelIndex &row, bool up)
{
    const int d = up ? 1 : -1;
    switch (m_tree.row(row).RowKind) {
    case RQuestionTreeRow::Question:
        if (QuestionTreeModel::level(row) == 0)
            moveQuestion(row, d);
        else if (m_tree.row(row.parent()).RowKind == RQuestionTreeRow::List)
            moveMember(row, d);
        break;
    case RQuestionTreeRow::Answer:
        moveAnswer(row, d);
        break;
    default:
        break;
    }
}

void QuestionMover::moveQuestion(const QModelIndex &row, int d)
{
    const RQuestionTreeRow question = m_tree.row(row);
    const int oldPosition = question.QuestionOrder;
    const int key = question.RowID;
    // A question without a position (0) has nowhere to go up to either.
    if (d > 0 && oldPosition <= 1)
        return;
    // Down stops at the number of the group's questions and lists, as the scheme tree shows them.
    if (d < 0 && oldPosition >= m_scheme.questionNodeCount(m_scheme.groupOfNode(m_scheme.questionNode(key))))
        return;
    const int newPosition = oldPosition - d;

    Sql::Transaction transaction(m_db);
    const int group = Sql::scalar(m_db, QStringLiteral("select igroupID from questions where iQuestionID = :1"),
                                  Sql::args(key))
                          .toInt();
    // The rows that hold the target position take the old one; with a gap left by a deletion
    // there is none, and the question simply takes the free value.
    const QList<int> displaced = keys(Sql::run(
        m_db, QStringLiteral("select iQuestionID from questions where iGroupID = :1 and iOrder = :2"),
        Sql::args(group, newPosition)));
    Sql::exec(m_db, QStringLiteral("update questions set iOrder = :1 where iGroupID = :2 and iOrder = :3"),
              Sql::args(oldPosition, group, newPosition));
    Sql::exec(m_db, QStringLiteral("update questions set iOrder = :1 where iQuestionID = :2"),
              Sql::args(newPosition, key));
    transaction.commit();

    announceChanged(QStringLiteral("questions"), QList<int>{key} + displaced);
    m_scheme.orderChanged(key, newPosition);
    for (int other : displaced)
        m_scheme.orderChanged(other, oldPosition);
}

void QuestionMover::moveMember(const QModelIndex &row, int d)
{
    // Members carry no position of their own until one of them is moved: then the whole list is
    // numbered in the order it is shown, with the two neighbours swapped, and keeps that order.
    const QModelIndex list = row.parent();
    const int from = row.row();
    const int to = from - d;
    const int count = m_tree.rowCount(list);
    if (to < 0 || to >= count)
        return;
    QList<int> order;
    for (int r = 0; r < count; ++r)
        order << m_tree.row(m_tree.index(r, 0, list)).RowID;
    order.swapItemsAt(from, to);

    Sql::Transaction transaction(m_db);
    for (int i = 0; i < order.size(); ++i)
        Sql::exec(m_db, QStringLiteral("update questions set iOrder = :1 where iQuestionID = :2"),
                  Sql::args(i + 1, order.at(i)));
    transaction.commit();

    announceChanged(QStringLiteral("questions"), order);
}

void QuestionMover::moveAnswer(const QModelIndex &row, int d)
{
    const RQuestionTreeRow answer = m_tree.row(row);
    const int oldPosition = answer.AnswerOrder;
    if (d > 0 && oldPosition <= 1)
        return;
    if (d < 0 && oldPosition >= m_tree.rowCount(row.parent()))
        return;
    const int key = answer.RowID;
    const int newPosition = oldPosition - d;

    Sql::Transaction transaction(m_db);
    const int question = Sql::scalar(m_db, QStringLiteral("select iQuestionID from answers where iAnswerID = :1"),
                                     Sql::args(key))
                             .toInt();
    const QList<int> displaced = keys(Sql::run(
        m_db, QStringLiteral("select iAnswerID from answers where iQuestionID = :1 and iOrder = :2"),
        Sql::args(question, newPosition)));
    Sql::exec(m_db, QStringLiteral("update answers set iOrder = :1 where iQuestionID = :2 and iOrder = :3"),
              Sql::args(oldPosition, question, newPosition));
    Sql::exec(m_db, QStringLiteral("update answers set iOrder = :1 where iAnswerID = :2"),
              Sql::args(newPosition, key));
    transaction.commit();

    announceChanged(QStringLiteral("answers"), QList<int>{key} + displaced);
}
