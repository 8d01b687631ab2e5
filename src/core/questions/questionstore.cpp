/*
 * Writes questions, lists, list members and answers as rows of two tables and hands back the key
 * of each new row. Every insert first turns away a missing owner (-1), then runs its statement,
 * then reads the table's largest key as the new one. Questions and lists of a group share one run
 * of positions, taken from the caller or from the database, while an answer's position is stored
 * just as given.
 */
#include "core/questions/questionstore.h"

#include "core/store/sql.h"

int QuestionStore::newQuestionKey()
{
    // Means "the row just stored" only straight after an insert, so no other insert into questions
    // may come between the two calls.
    return Sql::scalar(m_db, QStringLiteral("select Max(iQuestionID) from questions")).toInt();
}

// Lists count too, as they are rows of the same table. Positions 1, 2 and 5 give 5, so the next
// row is stored at 6; an empty group gives 0 and its first row is stored at 1.
int QuestionStore::lastPositionIn(int groupKey)
{
    // No rows (or only rows without a position) reads as NULL: the new row goes first.
    return Sql::scalar(m_db, QStringLiteral("select Max( iOrder) as iMaxOrder from questions where iGroupID = :1"),
                       Sql::args(groupKey))
        .toInt();
}

int QuestionStore::InsertQuestion(const QString &male, const QString &female, int groupKey,
                   int lastPosition, const QString &type)
{
    if (groupKey == -1)
        return -1;
    // Only -1 asks the database. A caller that adds several rows can pass the last position
    // itself, and 0 is a real value that puts the row at 1.
    if (lastPosition == -1)
        lastPosition = lastPositionIn(groupKey);
    // iQListID is not named here and takes the column's default; QuestionTreeLoader shows a plain
    // row as a question only when that column reads -1.
    Sql::exec(m_db,
             QStringLiteral("insert into questions (iGroupID, vcQuestionType, vcQuestionMale, vcQuestionFemale, iOrder) "
                            "values (:groupID, :type, :male, :female, :iOrder)"),
             {{QStringLiteral(":groupID"), groupKey},
              {QStringLiteral(":type"), type},
              {QStringLiteral(":male"), male},
              {QStringLiteral(":female"), female},
              {QStringLiteral(":iOrder"), lastPosition + 1}});
    return newQuestionKey();
}

int QuestionStore::InsertListRow(const QString &male, const QString &female, int groupKey,
                  int listKey, const QString &type, int lastPosition)
{
    // The two keys choose the kind of row: group -1 with list 7 stores a member of list 7, group 3
    // stores a list whatever listKey says, and -1 for both stores nothing.
    if (groupKey == -1 && listKey != -1) {
        // The member is filed under group -1, so a query for a real group's rows does not return
        // it; it is found through iQListID alone.
        Sql::exec(m_db,
                 QStringLiteral("insert into questions (iGroupID, iQListID, bList, vcQuestionMale, vcQuestionFemale, "
                                "vcQuestiontype) values (:groupID, :listID, :list, :male, :female, :type)"),
                 {{QStringLiteral(":groupID"), -1},
                  {QStringLiteral(":listID"), listKey},
                  {QStringLiteral(":list"), true},
                  {QStringLiteral(":male"), male},
                  {QStringLiteral(":female"), female},
                  {QStringLiteral(":type"), type}});
        return newQuestionKey();
    }
    if (groupKey == -1)
        return -1;
    // A list takes its place after the group's rows as a question does, or it would come first
    // the next time the group is read or exported.
    Sql::exec(m_db,
             QStringLiteral("insert into questions (iGroupID, bList, vcQuestionMale, vcQuestionFemale, vcQuestionType, "
                            "iOrder) values (:groupID, :list, :male, :female, :type, :iOrder)"),
             {{QStringLiteral(":groupID"), groupKey},
              {QStringLiteral(":list"), true},
              {QStringLiteral(":male"), male},
              {QStringLiteral(":female"), female},
              {QStringLiteral(":type"), type},
              {QStringLiteral(":iOrder"), (lastPosition == -1 ? lastPositionIn(groupKey) : lastPosition) + 1}});
    return newQuestionKey();
}

int QuestionStore::InsertAnswer(const QString &code, const QString &male, int questionKey,
                 int position, int scaleKey, const QString &ifChecked, const QString &gotoCode,
                 const QString &female)
{
    // The question tree's focused row names the question when none is given; the question
    // editor has taken it before it comes here.
    if (questionKey == -1)
        return -1;
    // No 1 is added to position, unlike for questions and lists: the caller passes the final
    // place.
    Sql::exec(m_db,
             QStringLiteral("insert into answers (iQuestionID, vcID, vcMale, vcFemale, vcGoto, vcIfchecked, iScaleID, "
                            "iOrder) values (:questionID, :id, :male, :female, :goto, :ifchecked, :iScaleID, :iOrder)"),
             {{QStringLiteral(":questionID"), questionKey},
              {QStringLiteral(":id"), code},
              {QStringLiteral(":male"), male},
              {QStringLiteral(":female"), female},
              {QStringLiteral(":goto"), gotoCode},
              {QStringLiteral(":ifchecked"), ifChecked},
              {QStringLiteral(":iScaleID"), scaleKey},
              {QStringLiteral(":iOrder"), position}});
    return Sql::scalar(m_db, QStringLiteral("select Max(iAnswerID) from answers")).toInt();
}
