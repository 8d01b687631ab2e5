#pragma once

#include "core/check/checkitem.h"

#include <QList>
#include <QSqlDatabase>

// The problems of the test in the database, found by reading alone: each rule is one statement
// over the whole content, so a test of any size is checked in a handful of queries.
class TestCheck
{
public:
    explicit TestCheck(const QSqlDatabase &database);

    // Every problem, rule after rule, each rule's items in the order of their keys.
    // Throws DatabaseError when the engine cannot read the content.
    QList<CheckItem> run() const;

    static bool hasErrors(const QList<CheckItem> &items);
    // "Проверка: ошибок N, предупреждений M": what a test just brought in is told it holds.
    static QString summary(const QList<CheckItem> &items);

private:
    void gotoWithoutGroup(QList<CheckItem> &items) const;
    void sharedGroupCode(QList<CheckItem> &items) const;
    void answerScaleMissing(QList<CheckItem> &items) const;
    void textScaleMissing(QList<CheckItem> &items) const;
    void visibleScaleMissing(QList<CheckItem> &items) const;
    void visibleMalformed(QList<CheckItem> &items) const;
    void unknownFunction(QList<CheckItem> &items) const;
    void unknownQuestionType(QList<CheckItem> &items) const;
    void choiceWithoutAnswers(QList<CheckItem> &items) const;
    void targetWithoutGroups(QList<CheckItem> &items) const;
    void motivationWithoutTargets(QList<CheckItem> &items) const;
    void goalNameMissingOrShared(QList<CheckItem> &items) const;
    void sharedScaleName(QList<CheckItem> &items) const;
    void textOutsideCodePage(QList<CheckItem> &items) const;

    QSqlDatabase m_database;
};
