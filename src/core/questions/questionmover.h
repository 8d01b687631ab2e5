#pragma once

#include <QList>
#include <QModelIndex>
#include <QSqlDatabase>

class QuestionSchemeLink;
class QuestionTreeModel;
class SchemeNotifier;

// Moves a question, a list member or an answer one place up or down in the database, by the
// rows the question tree shows, and announces the rows whose position changed (the question tree
// and the scheme tree follow). Each move runs its statements in one transaction and announces
// only once they are stored.
class QuestionMover
{
public:
    QuestionMover(const QSqlDatabase &db, const QuestionTreeModel &tree, QuestionSchemeLink &scheme,
                  SchemeNotifier &notifier);

    // Nothing for a list row, or when the row is already first (up) or last (down). Throws
    // DatabaseError when a statement fails; nothing is stored then and the rows are as before.
    void move(const QModelIndex &row, bool up);

private:
    void moveQuestion(const QModelIndex &row, int d);
    void moveMember(const QModelIndex &row, int d);
    void moveAnswer(const QModelIndex &row, int d);
    void announceChanged(const QString &table, const QList<int> &keys);

    QSqlDatabase m_db;
    const QuestionTreeModel &m_tree;
    QuestionSchemeLink &m_scheme;
    SchemeNotifier &m_notifier;
};
