#pragma once

#include "core/interchange/tableimportstate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// Reading a spreadsheet of answers (see AnswerTable) and putting it into the database: each row
// goes into the group of its code, a group no one has yet is made under a chosen target, and the
// groups the table names get its questions in place of their own. Everything is read and checked
// before anything is written, and the writing is one transaction, so a table with a fault
// changes nothing.
class TableImport
{
public:
    // Reads and checks the whole table against the database. A fault throws OperationError whose
    // text names the line of the file ("Строка 7: …"); DatabaseError when reading fails.
    static TableImport read(const QSqlDatabase &db, const QByteArray &bytes);

    // What the import will change (the targets to choose from, none chosen).
    TableImportState preview() const;

    // Writes the table: new groups under targetKey (which must be a target when there are any).
    // One transaction; throws DatabaseError or OperationError, and then nothing has changed.
    void apply(int targetKey) const;

private:
    struct Answer
    {
        QString male;
        QString female;
        QString calculation;
        QString jump;
        int scaleKey = -1;
    };
    struct Item
    {
        QString type;
        QString male;
        QString female;
        QList<Answer> answers;
    };
    struct Question : Item
    {
        QMap<int, Item> members;
    };
    struct Group
    {
        QString code;
        QString title;
        int key = 0; // the existing group, 0 for one to make
        QMap<int, Question> questions;
    };

    explicit TableImport(const QSqlDatabase &db) : m_db(db) {}
    void addRow(int line, const QStringList &cells, const QList<int> &columnOf);
    QString typeOf(int line, const QString &written);
    int scaleOf(int line, const QString &name);
    void writeItem(const Item &item, int key, int number) const;

    QSqlDatabase m_db;
    int m_rows = 0;
    QList<Group> m_groups;
    QHash<QString, int> m_groupIndex;   // by code
    QHash<QString, QString> m_typeCodes; // the dictionary's codes and the captions, lower case, to the code to store
    QHash<QString, int> m_scaleKeys;     // by name
};
