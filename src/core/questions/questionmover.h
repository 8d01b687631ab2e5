#pragma once

#include <QModelIndex>
#include <QSqlDatabase>

class QuestionSchemeLink;
class QuestionTreeModel;

// Moves a question, a list member or an answer one place up or down, in the database and in the
// question tree (and the scheme tree follows a question of the group). Each move runs its
// statements in one transaction and changes the rows only once they are stored.
class QuestionMover
{
public:
    QuestionMover(const QSqlDatabase &db, QuestionTreeModel &tree, QuestionSchemeLink &scheme);

    // Nothing for a list row, or when the row is already first (up) or last (down). Throws
    // DatabaseError when a statement fails; nothing is stored then and the rows are as before.
    void move(const QModelIndex &row, bool up);

private:
    void moveQuestion(const QModelIndex &row, int d);
    void moveMember(const QModelIndex &row, int d);
    void moveAnswer(const QModelIndex &row, int d);

    QSqlDatabase m_db;
    QuestionTreeModel &m_tree;
    QuestionSchemeLink &m_scheme;
};
