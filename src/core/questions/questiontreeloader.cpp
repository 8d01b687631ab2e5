/*
 * Builds the nested rows of one group from the database. The group's own rows come from a single
 * query; a list then pulls in its members, and each question or member pulls in its answers,
 * through two statements kept open for reuse. Columns are found by name once per statement and
 * then read by number. The result is at most three levels deep: list, member, answer.
 */
#include "core/questions/questiontreeloader.h"

#include "core/store/sql.h"

#include <QSqlRecord>

#include <optional>

namespace {

// The columns a row is read from, looked up by name once per statement rather than per row.
struct QuestionColumns
{
    // Numbers and not names, because "select *" leaves the column order to the table. The fields
    // list, listKey and order are read by QuestionTreeLoader::read() itself, for the group's top
    // rows.
    int key, list, listKey, order, male, female, type;

    explicit QuestionColumns(const QSqlRecord &r)
        : key(r.indexOf(QStringLiteral("iQuestionID"))),
          list(r.indexOf(QStringLiteral("bList"))),
          listKey(r.indexOf(QStringLiteral("iQListID"))),
          order(r.indexOf(QStringLiteral("iOrder"))),
          male(r.indexOf(QStringLiteral("vcQuestionMale"))),
          female(r.indexOf(QStringLiteral("vcQuestionFemale"))),
          type(r.indexOf(QStringLiteral("vcQuestionType")))
    {
    }

    // NULL integers read as 0 and NULL texts as empty, as QVariant converts them.
    RQuestionTreeRow question(const QSqlQuery &q) const
    {
        // QuestionOrder is not filled in: top-level questions get it from the caller, and list
        // members go without, as InsertListRow() stores no position for them.
        RQuestionTreeRow row;
        row.RowKind = RQuestionTreeRow::Question;
        row.RowID = q.value(key).toInt();
        row.QuestionMale = q.value(male).toString();
        row.QuestionFemale = q.value(female).toString();
        row.QuestionType = q.value(type).toString();
        return row;
    }
};

struct AnswerColumns
{
    // QSqlRecord::indexOf() ignores case, so vcIfChecked here finds the column that the insert in
    // QuestionStore spells vcIfchecked.
    int key, code, male, female, gotoCode, calc, scale, order;

    explicit AnswerColumns(const QSqlRecord &r)
        : key(r.indexOf(QStringLiteral("iAnswerID"))),
          code(r.indexOf(QStringLiteral("vcID"))),
          male(r.indexOf(QStringLiteral("vcMale"))),
          female(r.indexOf(QStringLiteral("vcFemale"))),
          gotoCode(r.indexOf(QStringLiteral("vcGoto"))),
          calc(r.indexOf(QStringLiteral("vcIfChecked"))),
          scale(r.indexOf(QStringLiteral("iScaleID"))),
          order(r.indexOf(QStringLiteral("iOrder")))
    {
    }

    RQuestionTreeRow answer(const QSqlQuery &q) const
    {
        RQuestionTreeRow row;
        row.RowKind = RQuestionTreeRow::Answer;
        row.RowID = q.value(key).toInt();
        row.AnswerCode = q.value(code).toString();
        row.AnswerMale = q.value(male).toString();
        row.AnswerFemale = q.value(female).toString();
        row.AnswerGoto = q.value(gotoCode).toString();
        row.AnswerCalc = q.value(calc).toString();
        row.ScaleID = q.value(scale).toInt();
        row.AnswerOrder = q.value(order).toInt();
        return row;
    }
};

}

std::vector<QuestionTreeModel::LoadedRow> QuestionTreeLoader::read(int groupKey)
{
    using LoadedRow = QuestionTreeModel::LoadedRow;
    // Members and answers need a statement each, since the answers of one member are read while
    // the loop over the members is still running.
    Sql::ReusedQuery members(m_db, QStringLiteral("select * from questions where iQListID = :questionID order by iOrder"));
    Sql::ReusedQuery answers(m_db, QStringLiteral("select * from answers where iQuestionID = :questionID order by iOrder"));
    // A statement's columns are known once it has run.
    std::optional<QuestionColumns> memberColumns;
    // Filled at the first question read and kept for the rest; a group without questions never
    // needs it.
    std::optional<AnswerColumns> answerColumns;

    // Closes the statement before returning, which leaves it ready to be opened with the next
    // question's key.
    const auto answersOf = [&](int questionKey, std::vector<LoadedRow> &into) {
        QSqlQuery &q = answers.open({{QStringLiteral(":questionID"), questionKey}});
        if (!answerColumns)
            answerColumns.emplace(q.record());
        Sql::forEachRow(q, [&](QSqlQuery &row) { into.push_back({answerColumns->answer(row), {}}); });
        answers.close();
    };
    const auto membersOf = [&](int listKey, std::vector<LoadedRow> &into) {
        QSqlQuery &q = members.open({{QStringLiteral(":questionID"), listKey}});
        if (!memberColumns)
            memberColumns.emplace(q.record());
        Sql::forEachRow(q, [&](QSqlQuery &row) {
            // The member goes into the vector first, so that its answers are read straight into
            // its own children. The references to back() hold because answersOf() adds to those
            // children and not to this vector.
            into.push_back({memberColumns->question(row), {}});
            answersOf(into.back().row.RowID, into.back().children);
        });
        members.close();
    };

    std::vector<LoadedRow> out;
    QSqlQuery rows = Sql::run(m_db, QStringLiteral("select * from questions where iGroupID = :1 order by iOrder"),
                              Sql::args(groupKey));
    const QuestionColumns columns(rows.record());
    while (rows.next()) {
        // bList is tested first, so iQListID has no say for a list row. A list's male text serves
        // as its caption, and its female text is not loaded.
        if (rows.value(columns.list).toBool()) {
            LoadedRow list;
            list.row.RowKind = RQuestionTreeRow::List;
            list.row.RowID = rows.value(columns.key).toInt();
            list.row.QuestionMale = rows.value(columns.male).toString();
            list.row.QuestionOrder = rows.value(columns.order).toInt();
            membersOf(list.row.RowID, list.children);
            out.push_back(std::move(list));
        } else if (rows.value(columns.listKey).toInt() == -1) {
            // Reached only when iQListID is exactly -1. NULL reads as 0, so a row without a value
            // there is left out along with the members.
            LoadedRow question{columns.question(rows), {}};
            question.row.QuestionOrder = rows.value(columns.order).toInt();
            answersOf(question.row.RowID, question.children);
            out.push_back(std::move(question));
        }
        // Anything else (a list member filed under a group, which the editor never stores) is
        // left out: it belongs to no list the tree shows and has no position among the questions.
    }
    return out;
}
