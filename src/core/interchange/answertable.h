#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The test's questions as a spreadsheet: one row per answer (a question without answers has one
// row of its own with the answer's cells empty), with the group and the question repeated on
// every row, so that a row can be moved, sorted or copied alone. A question's position is its
// place among the group's questions and lists from 1; a member of a list is "list.member"
// ("3.2"), and the list's own row stands at the list's position.
namespace AnswerTable {

enum Column {
    GroupCode,
    GroupCaption,
    Position,
    QuestionType,
    QuestionMale,
    QuestionFemale,
    AnswerMale,
    AnswerFemale,
    Calculation,
    Jump,
    Scale,
    ColumnCount
};

// The captions of the first row, in column order.
const QStringList &header();

// Every group of the scheme, motivation by motivation, target by target, in the order the scheme
// tree shows them; the header first. Throws DatabaseError.
QList<QStringList> rows(const QSqlDatabase &db);

// The rows as the file's bytes (see CsvCodec), and written to path whole or not at all.
// Throws DatabaseError, and OperationError when the file cannot be written.
QByteArray exportBytes(const QSqlDatabase &db);
void exportToFile(const QSqlDatabase &db, const QString &path);

}
