/*
 * Reads a table of questions into memory, shows what it would change, and writes it to the
 * database. read() parses the bytes, finds the columns and hands each row to addRow(), which
 * checks it and gathers groups, questions, members and answers; the first faulty row ends the
 * import with its line number. preview() compares the result with what is stored, and apply()
 * replaces the questions of the groups the table names. Group keys are looked up while reading,
 * and both later steps rely on them, with 0 for a group still to be created.
 */
#include "core/interchange/tableimport.h"

#include "core/interchange/answertable.h"
#include "core/interchange/csvcodec.h"
#include "core/questions/questiontypes.h"
#include "core/scoring/scalelookup.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QRegularExpression>

namespace {

[[noreturn]] void fault(int line, const QString &text)
{
    throw OperationError(QStringLiteral("Строка %1: %2").arg(line).arg(text));
}

QString quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

int count(const QSqlDatabase &db, const QString &statement, int key)
{
    return Sql::scalar(db, statement, Sql::args(key)).toInt();
}

}

TableImport TableImport::read(const QSqlDatabase &db, const QByteArray &bytes)
{
    const CsvCodec::Parsed parsed = CsvCodec::read(bytes);
    if (!parsed.ok())
        fault(parsed.errorLine, parsed.error);
    // This is so for an empty file and for one with nothing but blank lines, since the parser
    // drops those.
    if (parsed.records.isEmpty())
        fault(1, QStringLiteral("нет строки с названиями столбцов"));

    // The columns are found by their captions, so a spreadsheet may have moved them.
    const CsvCodec::Record &head = parsed.records.first();
    // Entry c is the place in the file of the column c of AnswerTable. If the file starts with the
    // scale, columnOf.at(10) is 0.
    QList<int> columnOf;
    for (const QString &caption : AnswerTable::header()) {
        qsizetype at = -1;
        // The search stops at the first match, so of two equal captions the left one counts.
        // Columns with other captions are passed over.
        for (qsizetype i = 0; i < head.cells.size() && at < 0; ++i) {
            if (head.cells.at(i).trimmed().compare(caption, Qt::CaseInsensitive) == 0)
                at = i;
        }
        if (at < 0)
            fault(head.line, QStringLiteral("нет столбца ") + quoted(caption));
        columnOf << int(at);
    }

    TableImport table(db);
    // Besides the known types, those of the database's dictionary, by code or by description.
    QSqlQuery types = Sql::run(db, QStringLiteral("select vcType, vcDescr from questiontypes"));
    while (types.next()) {
        // The code and the description both lead to the code as the dictionary spells it. The keys
        // are in lower case because typeOf() looks them up that way.
        const QString code = types.value(0).toString().trimmed();
        table.m_typeCodes.insert(code.toLower(), code);
        if (const QString described = types.value(1).toString().trimmed(); !described.isEmpty())
            table.m_typeCodes.insert(described.toLower(), code);
    }
    for (qsizetype r = 1; r < parsed.records.size(); ++r) {
        const CsvCodec::Record &record = parsed.records.at(r);
        // Each row needs as many cells as the header, for addRow() reaches them through columnOf,
        // whose entries are places in the header row.
        if (record.cells.size() != head.cells.size())
            fault(record.line, QStringLiteral("ячеек %1, а столбцов %2").arg(record.cells.size()).arg(head.cells.size()));
        table.addRow(record.line, record.cells, columnOf);
    }
    return table;
}

// Tries QuestionTypes first and the database's dictionary last. The order matters, since a type
// found earlier never reaches the dictionary, and a type found nowhere ends the import.
QString TableImport::typeOf(int line, const QString &written)
{
    // A code keeps its spelling; the caption of a type stands for its code.
    const QString type = written.trimmed();
    if (type.isEmpty() || QuestionTypes::questionTypeIcon(type) >= 0)
        return written;
    // A result equal to the argument counts as no match, and the search goes on.
    if (const QString code = QuestionTypes::QuestionTypeCode(type); code != type)
        return code;
    if (const auto known = m_typeCodes.constFind(type.toLower()); known != m_typeCodes.cend())
        return known->compare(type, Qt::CaseInsensitive) == 0 ? written : *known;
    fault(line, QStringLiteral("неизвестный тип вопроса ") + quoted(written));
}

// An empty cell means no scale and gives -1, which writeItem() stores as it is. Other names are
// looked up in the database once and remembered under their trimmed spelling, so a scale used by
// thousands of answers costs one lookup. A key below 1 counts as unknown and ends the import.
int TableImport::scaleOf(int line, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return -1;
    auto known = m_scaleKeys.constFind(trimmed);
    if (known == m_scaleKeys.cend())
        known = m_scaleKeys.insert(trimmed, ScaleLookup::ScaleKeyByName(m_db, trimmed));
    if (*known < 1)
        fault(line, QStringLiteral("нет шкалы ") + quoted(name));
    return *known;
}

// Rows with the same group code and question number are gathered into one question even when other
// rows stand between them, and answers keep the order of their rows. columnOf must hold an entry
// for each column of AnswerTable.
void TableImport::addRow(int line, const QStringList &cells, const QList<int> &columnOf)
{
    const auto cell = [&](AnswerTable::Column c) { return cells.at(columnOf.at(c)); };
    const QString code = cell(AnswerTable::GroupCode).trimmed();
    if (code.isEmpty())
        fault(line, QStringLiteral("не указан код группы"));
    // "3" is question 3 and "3.2" is member 2 of list 3; "0", "3.0" and "3." are refused. The
    // limit of six digits keeps each part within the range of toInt().
    static const QRegularExpression positionForm(QStringLiteral("^\\s*(\\d{1,6})(?:\\.(\\d{1,6}))?\\s*$"));
    const QRegularExpressionMatch position = positionForm.match(cell(AnswerTable::Position));
    if (!position.hasMatch() || position.captured(1).toInt() < 1
        || (position.hasCaptured(2) && position.captured(2).toInt() < 1))
        fault(line, QStringLiteral("неверный номер вопроса ") + quoted(cell(AnswerTable::Position)));

    Item read;
    read.type = typeOf(line, cell(AnswerTable::QuestionType));
    read.male = cell(AnswerTable::QuestionMale);
    read.female = cell(AnswerTable::QuestionFemale);
    Answer answer{cell(AnswerTable::AnswerMale), cell(AnswerTable::AnswerFemale), cell(AnswerTable::Calculation),
                  cell(AnswerTable::Jump), scaleOf(line, cell(AnswerTable::Scale))};
    // A row whose answer cells are all empty stands for a question without answers.
    const bool hasAnswer = !answer.male.isEmpty() || !answer.female.isEmpty() || !answer.calculation.isEmpty()
                           || !answer.jump.isEmpty() || answer.scaleKey > 0;
    // The row's cells have all been checked by now, so a faulty row is neither counted nor put
    // into a group.
    ++m_rows;

    auto found = m_groupIndex.constFind(code);
    // The group's title comes from its first row; a different title in a later row changes
    // nothing.
    if (found == m_groupIndex.cend()) {
        Group group;
        group.code = code;
        group.title = cell(AnswerTable::GroupCaption);
        // The group's code is kept in vcGroupCaption and its title in vcGroupText. When no group
        // has the code, the result converts to 0, the mark of a new group for preview() and
        // apply().
        group.key = Sql::scalar(m_db, QStringLiteral("select iGroupID from groups where vcGroupCaption = :1"),
                                Sql::args(code))
                        .toInt();
        m_groups << group;
        found = m_groupIndex.insert(code, int(m_groups.size() - 1));
    }
    Group &group = m_groups[*found];
    // The first row of a question gives its texts; the rows after it add answers.
    const int number = position.captured(1).toInt();
    // This has to be asked before the next line, because operator[] adds the question when it is
    // not there yet. The same goes for contains(member) below.
    const bool fresh = !group.questions.contains(number);
    Question &question = group.questions[number];
    Item *item = &question;
    bool itemFresh = fresh;
    if (position.hasCaptured(2)) {
        const int member = position.captured(2).toInt();
        itemFresh = !question.members.contains(member);
        item = &question.members[member];
    }
    if (itemFresh) {
        item->type = read.type;
        item->male = read.male;
        item->female = read.female;
    }
    if (hasAnswer)
        item->answers << answer;
}

// Reads the database without writing to it. The counts after the import come from the table in
// memory and those before it from the stored rows, so a new group keeps the state's initial values
// for the latter.
TableImportState TableImport::preview() const
{
    TableImportState state;
    state.rows = m_rows;
    for (const Group &g : m_groups) {
        TableImportState::Group shown;
        shown.code = g.code;
        shown.title = g.title;
        shown.created = g.key == 0;
        for (const Question &q : g.questions) {
            // The question counts as one and its members are added: a list with three members adds
            // 4.
            shown.questionsAfter += 1 + int(q.members.size());
            shown.answersAfter += int(q.answers.size());
            for (const Item &m : q.members)
                shown.answersAfter += int(m.answers.size());
        }
        if (g.key != 0) {
            // The titles are compared exactly, so a change of case or of a space counts as a new
            // title too.
            shown.retitled = Sql::scalar(m_db, QStringLiteral("select vcGroupText from groups where iGroupID = :1"),
                                         Sql::args(g.key))
                                 .toString()
                             != g.title;
            // Selects the keys of the group's own questions and of the members of its lists.
            // Members are written with the group -1, so a search by iGroupID alone would miss
            // them. :1 stands twice but is one parameter with one bound value.
            const QString ofGroup = QStringLiteral("select iQuestionID from questions where iGroupID = :1 union all "
                                                   "select iQuestionID from questions where iQListID in "
                                                   "(select iQuestionID from questions where iGroupID = :1)");
            shown.questionsBefore = count(m_db, QStringLiteral("select count(*) from (") + ofGroup + QLatin1Char(')'), g.key);
            shown.answersBefore = count(
                m_db, QStringLiteral("select count(*) from answers where iQuestionID in (") + ofGroup + QLatin1Char(')'),
                g.key);
        }
        state.groups << shown;
    }
    // The key in each entry is what apply() takes as targetKey.
    QSqlQuery t = Sql::run(m_db, QStringLiteral("select t.iTargetID, m.vcMotivationText, t.vcTargetText, t.vcTargetName "
                                                "from targets t join motivations m on m.iMotivationID = t.iMotivationID "
                                                "order by m.iMotivationID, t.iTargetID"));
    while (t.next())
        state.targets << TableImportState::Target{t.value(0).toInt(),
                                                  t.value(1).toString() + QStringLiteral(" / ") + t.value(2).toString(),
                                                  t.value(3).toString()};
    return state;
}

// number is the question's position in its group or, for a member, its place in the list; it goes
// into the answer codes only. The second answer of question 3 gets the code "q3o2" and the order
// 2. Members count from 1 in each list, so their codes start again at "q1o1".
void TableImport::writeItem(const Item &item, int key, int number) const
{
    const QString codeStart = QLatin1Char('q') + QString::number(number) + QLatin1Char('o');
    int m = 0;
    for (const Answer &a : item.answers) {
        ++m;
        Sql::exec(m_db,
                  QStringLiteral("insert into answers (iQuestionID, vcID, vcMale, vcFemale, vcGoto, vcIfchecked, "
                                 "iScaleID, iOrder) values (:1, :2, :3, :4, :5, :6, :7, :8)"),
                  Sql::args(key, codeStart + QString::number(m), a.male, a.female, a.jump, a.calculation, a.scaleKey, m));
    }
}

// targetKey matters only for groups still to be created; a stored group keeps its key and its
// target. Its questions and answers are deleted and inserted again, so question keys read before
// this call must not be relied on after it.
void TableImport::apply(int targetKey) const
{
    Sql::Transaction transaction(m_db);
    // last_insert_rowid() gives the key of the latest insert on the connection, so this must run
    // straight after the insert whose key is wanted.
    const auto newKey = [this] { return Sql::scalar(m_db, QStringLiteral("select last_insert_rowid()")).toInt(); };
    for (const Group &g : m_groups) {
        int groupKey = g.key;
        if (groupKey == 0) {
            // Asked only when a group has to be created, so a table of stored groups alone can be
            // applied without a valid target.
            if (Sql::scalar(m_db, QStringLiteral("select iTargetID from targets where iTargetID = :1"), Sql::args(targetKey))
                    .isNull())
                throw OperationError(QStringLiteral("Не выбрана цель для новых групп"));
            Sql::exec(m_db, QStringLiteral("insert into groups (iTargetID, vcGroupText, vcGroupCaption) values (:1, :2, :3)"),
                      Sql::args(targetKey, g.title, g.code));
            groupKey = newKey();
        } else {
            // In SQLite "is not" also compares NULL, so a missing title is filled in, and a row
            // whose title is already the same is not written.
            Sql::exec(m_db, QStringLiteral("update groups set vcGroupText = :1 where iGroupID = :2 and vcGroupText is not :1"),
                      Sql::args(g.title, groupKey));
            // Answers first, then the members of the group's lists, then its own rows.
            Sql::exec(m_db,
                      QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions "
                                     "where iGroupID = :1 union all select iQuestionID from questions where iQListID in "
                                     "(select iQuestionID from questions where iGroupID = :1))"),
                      Sql::args(groupKey));
            // Members are found through the lists they belong to, so they must go while the
            // group's own rows still exist. In the reverse order the subquery would find no lists,
            // and the members would stay behind.
            Sql::exec(m_db,
                      QStringLiteral("delete from questions where iQListID in "
                                     "(select iQuestionID from questions where iGroupID = :1)"),
                      Sql::args(groupKey));
            Sql::exec(m_db, QStringLiteral("delete from questions where iGroupID = :1"), Sql::args(groupKey));
        }
        // Positions are counted from 1 without gaps, whatever numbers the table used: questions 2,
        // 5 and 9 share the positions 1 to 3.
        int position = 0;
        for (const Question &q : g.questions) {
            ++position;
            // A question becomes a list when the table has at least one member row for it, such as
            // 3.1 for question 3.
            const bool list = !q.members.isEmpty();
            Sql::exec(m_db,
                      QStringLiteral("insert into questions (iGroupID, bList, vcQuestionType, vcQuestionMale, "
                                     "vcQuestionFemale, iOrder) values (:1, :2, :3, :4, :5, :6)"),
                      Sql::args(groupKey, list, q.type, q.male, q.female, position));
            // Taken before writeItem(), whose inserts into answers would change
            // last_insert_rowid(). The members below need this key as well.
            const int key = newKey();
            writeItem(q, key, position);
            int member = 0;
            for (const Item &m : q.members) {
                // A member is tied to its list by iQListID, and the group -1 keeps it out of the
                // group's own questions. No iOrder is given here; AnswerTable sorts members with
                // equal orders by key, so the order of insertion matters.
                Sql::exec(m_db,
                          QStringLiteral("insert into questions (iGroupID, iQListID, bList, vcQuestionType, "
                                         "vcQuestionMale, vcQuestionFemale) values (:1, :2, :3, :4, :5, :6)"),
                          Sql::args(-1, key, true, m.type, m.male, m.female));
                // newKey() is an argument and so is evaluated before writeItem() inserts the
                // member's answers.
                writeItem(m, newKey(), ++member);
            }
        }
    }
    // Stands after the loop so that all groups are committed together; an exception on the way
    // leaves the function without reaching it.
    transaction.commit();
}
