/*
 * Lets a person find a group or a question through one common list. Groups and questions are first
 * copied into a work table as search texts, each row holding the key of one kind and -1 for the
 * other. The picker then runs over that table, and the chosen record is looked up again to tell
 * which kind it was. The table is emptied and filled anew on each run, so the list reflects the
 * data at that moment. The connection must already have a database attached under the name MEMORY.
 */
#include "core/search/groupquestionsearch.h"

#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The declared length is a note for readers only: SQLite keeps a search text of any length
// whole, so a long group or question text is searched and shown in full.
const char CreateFindTable[] =
    "create table if not exists MEMORY.findtable ( iRecordID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "iGroupID integer, iQuestionId integer, vcSearchField varchar( 5000))";
// The table outlives a search, so without this the rows of the previous one would appear again.
// AUTOINCREMENT does not reuse keys after a delete, so iRecordID keeps growing and is no row
// position.
const char EmptyFindTable[] = "delete from MEMORY.findtable";
const char InsertFindRow[] =
    "insert into MEMORY.findtable (iGroupID, iQuestionID, vcSearchField) values( :iGroupID, :iQuestionID, "
    ":vcSearchField)";
// The fill reads these columns by position: 0 key, 1 text, 2 name, 3 target, 4 motivation.
// Reordering them means changing the indexes there.
const char ReadGroups[] =
    "select groups.iGroupID, groups.vcGroupText, groups.vcGroupName, targets.vcTargetText, "
    "motivations.vcMotivationText  from groups inner join  targets on targets.iTargetID = groups.iTargetID "
    "inner join  motivations on motivations.iMotivationID = targets.iMotivationID order by groups.vcGroupText";
// Also read by position, in a different order: 1 is the motivation, 3 the question and 4 the
// target. The inner joins drop a question whose iGroupID matches no group.
const char ReadQuestions[] =
    "select questions.iQuestionID, motivations.vcMotivationText, questions.vcQuestionType, "
    "questions.vcQuestionMale, targets.vcTargetText from questions inner join groups ON groups.iGroupID = "
    "questions.iGroupID inner join targets ON targets.iTargetID = groups.iTargetID inner join motivations ON "
    "motivations.iMotivationID = targets.iMotivationID order by motivations.vcMotivationText";
const char ReadFindTable[] = "select * from MEMORY.findtable";

QString placeSuffix(const QString &motivationText, const QString &targetText)
{
    // "Work " and "Staff" give " (Work, Staff)", which tells apart equal texts from different
    // places.
    return QStringLiteral(" (") + motivationText.trimmed() + QStringLiteral(", ") + targetText.trimmed()
           + QLatin1Char(')');
}

// One prepared insert for the whole fill, run once per row.
class FindTableWriter
{
public:
    explicit FindTableWriter(const QSqlDatabase &db) : m_insert(db)
    {
        // SQLite resolves table names while preparing, so the work table must exist before a
        // writer is constructed.
        if (!m_insert.prepare(QLatin1String(InsertFindRow)))
            throw DatabaseError(Sql::errorText(m_insert.lastError()));
    }

    void add(int groupId, int questionId, const QString &searchText)
    {
        // Binding again replaces the values of the previous row, so the statement is prepared once
        // and only executed here.
        m_insert.bindValue(QStringLiteral(":iGroupID"), groupId);
        m_insert.bindValue(QStringLiteral(":iQuestionID"), questionId);
        m_insert.bindValue(QStringLiteral(":vcSearchField"), searchText);
        if (!m_insert.exec())
            throw DatabaseError(Sql::errorText(m_insert.lastError()));
    }

private:
    QSqlQuery m_insert;
};

}

GroupQuestionSearch::GroupQuestionSearch(const QSqlDatabase &database, Prompts &prompts)
    : m_database(database), m_prompts(prompts)
{
}

QString GroupQuestionSearch::groupSearchText(const QString &groupText, const QString &groupName,
                                             const QString &motivationText, const QString &targetText)
{
    // Trimming after the join removes the space left over when the text or the name is empty: ""
    // and "g1" give "g1" before the suffix.
    return (groupText + QLatin1Char(' ') + groupName).trimmed() + placeSuffix(motivationText, targetText);
}

QString GroupQuestionSearch::questionSearchText(const QString &questionMale, const QString &motivationText,
                                                const QString &targetText)
{
    return questionMale.trimmed() + placeSuffix(motivationText, targetText);
}

void GroupQuestionSearch::fillFindTable()
{
    // Lives until the function returns or throws, so the cursor is restored on failure too.
    BusyCursor busy(m_prompts);
    Sql::run(m_database, QLatin1String(CreateFindTable));
    Sql::run(m_database, QLatin1String(EmptyFindTable));
    // Has to follow the two statements above, which create and empty the table it writes to.
    FindTableWriter writer(m_database);

    QSqlQuery groups = Sql::run(m_database, QLatin1String(ReadGroups));
    while (groups.next()) {
        const QString text = groups.value(1).toString();
        const QString name = groups.value(2).toString();
        // A group is skipped only when both are blank; either one alone gives something to search
        // for.
        if (text.trimmed().isEmpty() && name.trimmed().isEmpty())
            continue;
        // The -1 marks the row as a group's. Column 4 goes before column 3 because the motivation
        // is expected ahead of the target.
        writer.add(groups.value(0).toInt(), -1,
                   groupSearchText(text, name, groups.value(4).toString(), groups.value(3).toString()));
    }

    QSqlQuery questions = Sql::run(m_database, QLatin1String(ReadQuestions));
    while (questions.next()) {
        const QString male = questions.value(3).toString();
        if (male.trimmed().isEmpty())
            continue;
        // Here -1 stands in the group column, which is what run() tests to recognise a question.
        writer.add(-1, questions.value(0).toInt(),
                   questionSearchText(male, questions.value(1).toString(), questions.value(4).toString()));
    }
}

SearchTarget GroupQuestionSearch::run(const SearchPicker &picker)
{
    // The hourglass covers the gathering only: the person picks with the ordinary cursor.
    fillFindTable();

    QSqlQuery found = Sql::run(m_database, QLatin1String(ReadFindTable));
    TSearchController controller;
    // The controller is given a pointer to the query, so the query is declared first and outlives
    // it.
    controller.DataSet = &found;
    controller.KeyFieldName = QStringLiteral("iRecordID");
    controller.DisplayFieldName = QStringLiteral("vcSearchField");
    // A search that ends without a choice gives a default SearchTarget.
    if (!controller.Execute(picker))
        return {};

    const QSqlRecord fields = found.record();
    const int recordColumn = fields.indexOf(QStringLiteral("iRecordID"));
    const int groupColumn = fields.indexOf(QStringLiteral("iGroupID"));
    const int questionColumn = fields.indexOf(QStringLiteral("iQuestionId"));
    // The search may have left the query on another row, so the lookup starts again from the
    // first. This needs a query that can move backwards, so it must not be made forward-only.
    if (!found.first())
        return {};
    do {
        // Rows are compared by key because the result is an iRecordID, not a position in the list.
        if (found.value(recordColumn).toInt() != controller.ResultKey)
            continue;
        const int groupId = found.value(groupColumn).toInt();
        // The group column alone decides: -1 means the key is in the question column, anything
        // else is the group's own key.
        if (groupId == -1)
            return {SearchTarget::Question, found.value(questionColumn).toInt()};
        return {SearchTarget::Group, groupId};
    } while (found.next());
    return {};
}
