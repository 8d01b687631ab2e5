/*
 * Copies groups, questions or answers out of a database into a Fragment that holds no keys, and
 * pastes such a Fragment at a chosen place. Reading walks down from the given keys and finishes by
 * gathering the answer sets and the scales that the answers name. Pasting checks the place, then
 * adds lacking scales and answer sets, and only then writes the items, because answers look up
 * their scale keys by name while they are inserted. Jumps to renamed groups are redirected through
 * m_codes, and a PasteOutcome collects the changes along the way.
 */
#include "core/reuse/fragmentstore.h"

#include "core/reuse/answersetstore.h"
#include "core/scheme/groupcodes.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSet>
#include <QSqlRecord>

namespace {

const QString Answers = QStringLiteral("answers");
const QString Questions = QStringLiteral("questions");

// A null that still carries the int type, for binding NULL to integer columns.
QVariant nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

// Adds each scale name once, in order of first appearance; the comparison is exact, so names that
// differ in letter case count as two.
void collectScales(const QList<FragmentAnswer> &answers, QStringList &names)
{
    for (const FragmentAnswer &answer : answers) {
        if (!answer.scale.isEmpty() && !names.contains(answer.scale))
            names << answer.scale;
    }
}

void collectScales(const QList<FragmentQuestion> &questions, QStringList &names)
{
    for (const FragmentQuestion &question : questions) {
        collectScales(question.answers, names);
        collectScales(question.members, names);
    }
}

// Serves both directions: it tells finish which scales to carry and resolveScales which ones the
// target needs. Names used only inside answer sets count too.
QStringList scalesNamedBy(const Fragment &fragment)
{
    QStringList names;
    for (const FragmentGroup &group : fragment.groups)
        collectScales(group.questions, names);
    collectScales(fragment.questions, names);
    collectScales(fragment.answers, names);
    for (const AnswerSet &set : fragment.answerSets)
        collectScales(set.answers, names);
    return names;
}

}

// Swaps the scale key for the scale's name, since a key means nothing in another database. A key
// of 0 or less gives an empty name. The row has to hold the whole answers record, as the columns
// are read by name.
FragmentAnswer FragmentStore::answerOfRow(const QSqlQuery &row)
{
    const int scale = Sql::integer(row, "iScaleID");
    QString scaleName;
    if (scale > 0)
        scaleName = Sql::scalar(m_db, QStringLiteral("select vcScaleName from scales where iScaleID = :1"),
                                Sql::args(scale))
                        .toString();
    return {Sql::text(row, "vcID"),        Sql::text(row, "vcMale"), Sql::text(row, "vcFemale"),
            Sql::text(row, "vcIfChecked"), Sql::text(row, "vcGoto"), scaleName};
}

FragmentQuestion FragmentStore::readQuestion(const QSqlQuery &row)
{
    FragmentQuestion question;
    const int key = Sql::integer(row, "iQuestionID");
    // The list flag alone is not enough, because insertQuestion sets bList on list members as
    // well. Only a flagged row that belongs to no list itself is a list.
    question.list = Sql::integer(row, "bList") != 0 && Sql::integer(row, "iQListID") <= 0;
    question.male = Sql::text(row, "vcQuestionMale");
    question.female = Sql::text(row, "vcQuestionFemale");
    question.type = Sql::text(row, "vcQuestionType");
    question.community = Sql::text(row, "iCommunity");
    QSqlQuery answers = Sql::run(
        m_db, QStringLiteral("select * from answers where iQuestionID = :1 order by iOrder, iAnswerID"), Sql::args(key));
    while (answers.next())
        question.answers << answerOfRow(answers);
    // The recursion stops after one step: a member has a positive iQListID, so it is read with
    // list false and its own members are not looked for.
    if (question.list) {
        QSqlQuery members = Sql::run(
            m_db, QStringLiteral("select * from questions where iQListID = :1 order by iOrder, iQuestionID"),
            Sql::args(key));
        while (members.next())
            question.members << readQuestion(members);
    }
    return question;
}

// Groups come out in the order of the keys; a key with no group is skipped without an error.
Fragment FragmentStore::readGroups(const QList<int> &keys)
{
    Fragment fragment;
    fragment.kind = Fragment::Groups;
    for (const int key : keys) {
        QSqlQuery row = Sql::run(m_db, QStringLiteral("select * from groups where iGroupID = :1"), Sql::args(key));
        if (!row.next())
            continue;
        FragmentGroup group;
        group.code = Sql::text(row, "vcGroupCaption");
        group.title = Sql::text(row, "vcGroupText");
        group.instruction = Sql::text(row, "vcGroupName");
        group.canExit = Sql::integer(row, "iCanExitFlag") == 1;
        // Members that insertQuestion wrote have -1 as their group, so this query does not return
        // them; they arrive inside their list through readQuestion.
        QSqlQuery questions = Sql::run(
            m_db, QStringLiteral("select * from questions where iGroupID = :1 order by iOrder, iQuestionID"),
            Sql::args(key));
        while (questions.next())
            group.questions << readQuestion(questions);
        fragment.groups << group;
    }
    finish(fragment);
    return fragment;
}

// A key may name a list, which brings its members, or a single member, which comes out as an
// ordinary question without its list.
Fragment FragmentStore::readQuestions(const QList<int> &keys)
{
    Fragment fragment;
    fragment.kind = Fragment::Questions;
    for (const int key : keys) {
        QSqlQuery row = Sql::run(m_db, QStringLiteral("select * from questions where iQuestionID = :1"), Sql::args(key));
        if (row.next())
            fragment.questions << readQuestion(row);
    }
    finish(fragment);
    return fragment;
}

Fragment FragmentStore::readAnswers(const QList<int> &keys)
{
    Fragment fragment;
    fragment.kind = Fragment::Answers;
    for (const int key : keys) {
        QSqlQuery row = Sql::run(m_db, QStringLiteral("select * from answers where iAnswerID = :1"), Sql::args(key));
        if (row.next())
            fragment.answers << answerOfRow(row);
    }
    finish(fragment);
    return fragment;
}

void FragmentStore::finish(Fragment &fragment)
{
    // The sets have to be filled in first: scalesNamedBy looks into them as well, and scales used
    // only by a set would otherwise be left out.
    fragment.answerSets = answerSets();
    fragment.scales = scalesNamed(scalesNamedBy(fragment));
}

QList<AnswerSet> FragmentStore::answerSets()
{
    return AnswerSetStore(m_db).all();
}

QList<RScaleData> FragmentStore::scalesNamed(const QStringList &names)
{
    QList<RScaleData> scales;
    for (const QString &name : names) {
        // When several scales share a name, the lowest key wins, the same choice that scaleKey
        // makes on pasting.
        QSqlQuery row = Sql::run(m_db, QStringLiteral("select * from scales where vcScaleName = :1 order by iScaleID"),
                                 Sql::args(name));
        if (!row.next())
            continue;
        scales << ScaleRows::fromRecord(row.record());
    }
    return scales;
}

// Gives 0 for an empty or unknown name. Only keys that were found are cached, so an unknown name
// is looked up again next time and is found once the scale exists.
int FragmentStore::scaleKey(const QString &name)
{
    if (name.isEmpty())
        return 0;
    if (const auto found = m_scales.constFind(name); found != m_scales.constEnd())
        return *found;
    const int key = Sql::scalar(m_db, QStringLiteral("select iScaleID from scales where vcScaleName = :1 order by iScaleID"),
                                Sql::args(name))
                        .toInt();
    if (key > 0)
        m_scales.insert(name, key);
    return key;
}

// Finds the motivation that newly added scales go under: straight from the target when the place
// has one, otherwise by way of the group.
int FragmentStore::motivationOf(const PastePlace &place)
{
    if (place.targetKey > 0)
        return Sql::scalar(m_db, QStringLiteral("select iMotivationID from targets where iTargetID = :1"),
                           Sql::args(place.targetKey))
            .toInt();
    // A list member has no group of its own, so the inner select takes the group of its list
    // instead. For a member with iGroupID -1 and iQListID 7, the group of question 7 is used.
    return Sql::scalar(m_db,
                       QStringLiteral("select t.iMotivationID from groups g join targets t on t.iTargetID = g.iTargetID "
                                      "where g.iGroupID = (select case when q.iGroupID > 0 then q.iGroupID else "
                                      "(select l.iGroupID from questions l where l.iQuestionID = q.iQListID) end "
                                      "from questions q where q.iQuestionID = :question) or g.iGroupID = :group"),
                       {{QStringLiteral(":question"), place.questionKey}, {QStringLiteral(":group"), place.groupKey}})
        .toInt();
}

// Has to run before any answer is written: insertAnswer stores NULL for a scale name that has no
// key yet. Scales carried by the fragment but named by none of its answers or sets are not added.
void FragmentStore::resolveScales(const Fragment &fragment, int motivationKey, PasteOutcome &outcome)
{
    for (const QString &name : scalesNamedBy(fragment)) {
        if (scaleKey(name) > 0)
            continue;
        // A scale the answers name and this database lacks comes along, under the motivation of
        // the place; the author is told which.
        RScaleData scale;
        // If the fragment carries no record for this name, a scale with just the name is inserted,
        // so the answers still keep their link to it.
        scale.Name = name;
        for (const RScaleData &carried : fragment.scales) {
            if (carried.Name == name)
                scale = carried;
        }
        const int key = ScaleRows::insert(m_db, scale, motivationKey);
        // Cached at once, so the answers inserted later get this key without another query.
        m_scales.insert(name, key);
        outcome.addedScales << name;
        outcome.changes << ContentChange{ContentChange::Inserted, QStringLiteral("scales"), key, motivationKey};
    }
}

// A set whose name is already present, letter case aside, is left as the database has it, and the
// pasted one is not merged in. Runs after resolveScales, because save stores an unknown scale name
// as no scale.
void FragmentStore::addAnswerSets(const Fragment &fragment, PasteOutcome &outcome)
{
    AnswerSetStore sets(m_db);
    for (const AnswerSet &set : fragment.answerSets) {
        // The names are read afresh on each round, so of two carried sets whose names differ only
        // in letter case the first is saved and the second skipped.
        if (!sets.storedName(set.name).isEmpty())
            continue;
        sets.save(set);
        outcome.addedSets << set.name;
    }
}

void FragmentStore::noteInserted(const QString &table, int key, int parentKey, PasteOutcome &outcome)
{
    outcome.changes << ContentChange{ContentChange::Inserted, table, key, parentKey};
}

// Gives the order number for the first of count new rows and shifts later siblings to free the
// numbers. With orders 1, 2, 3, the anchor at 1 and count 2, rows 2 and 3 become 4 and 5 and the
// result is 2, so the new rows take 2 and 3.
int FragmentStore::makeRoom(const QString &table, const QString &holderColumn, int holderKey, int afterKey, int count,
                            PasteOutcome &outcome)
{
    // The table and column names are this program's own.
    const QString keyColumn = table == Answers ? QStringLiteral("iAnswerID") : QStringLiteral("iQuestionID");
    // Without an anchor the new rows go to the end: the largest order plus one, or 1 in an empty
    // holder. Nothing is moved, so no change is recorded.
    if (afterKey <= 0)
        return Sql::scalar(m_db, QStringLiteral("select coalesce(Max(iOrder), 0) from %1 where %2 = :1").arg(table, holderColumn),
                           Sql::args(holderKey))
                   .toInt()
               + 1;
    // An anchor with a NULL order counts as 0, so the new rows start at 1 and the siblings
    // numbered 1 and up move behind them.
    const int after =
        Sql::scalar(m_db, QStringLiteral("select coalesce(iOrder, 0) from %1 where %2 = :1").arg(table, keyColumn),
                    Sql::args(afterKey))
            .toInt();
    QSqlQuery moved = Sql::run(m_db, QStringLiteral("select %1 from %2 where %3 = :1 and iOrder > :2").arg(keyColumn, table, holderColumn),
                               Sql::args(holderKey, after));
    QList<int> keys;
    while (moved.next())
        keys << moved.value(0).toInt();
    // Closes the select before the update writes to the table it was reading.
    moved.finish();
    Sql::exec(m_db, QStringLiteral("update %1 set iOrder = iOrder + :1 where %2 = :2 and iOrder > :3").arg(table, holderColumn),
              Sql::args(count, holderKey, after));
    // The shifted siblings are reported as changed, since their stored order is no longer what a
    // caller may have loaded.
    for (const int key : std::as_const(keys))
        outcome.changes << ContentChange{ContentChange::Changed, table, key, holderKey};
    return after + 1;
}

// Writes one answer and gives its key, but does not record the change; the callers do that. A jump
// is looked up trimmed in m_codes: if group A was pasted as B, a jump to " A " is stored as B. A
// code that was not renamed is stored as it stands.
int FragmentStore::insertAnswer(int questionKey, int position, const FragmentAnswer &answer)
{
    const int scale = scaleKey(answer.scale);
    Sql::exec(m_db,
              QStringLiteral("insert into answers (iQuestionID, vcID, vcMale, vcFemale, vcGoto, vcIfChecked, iScaleID, "
                             "iOrder) values (:1, :2, :3, :4, :5, :6, :7, :8)"),
              Sql::args(questionKey, answer.code, answer.male, answer.female,
                        m_codes.value(answer.gotoCode.trimmed(), answer.gotoCode), answer.calculation,
                        scale > 0 ? QVariant(scale) : nullInt(), position));
    // Has to follow the insert directly, as the new row's key is read as the largest in the table.
    return Sql::scalar(m_db, QStringLiteral("select Max(iAnswerID) from answers")).toInt();
}

// Writes a question with its answers and, for a list, its members by calling itself. A listKey
// above 0 makes the row a member: it stores -1 as its group and the list's key, while a top-level
// row stores its group and -1 as its list.
int FragmentStore::insertQuestion(int groupKey, int listKey, const QVariant &position, const FragmentQuestion &question,
                                  PasteOutcome &outcome)
{
    const bool member = listKey > 0;
    Sql::exec(m_db,
              QStringLiteral("insert into questions (iGroupID, iQListID, bList, iOrder, iCommunity, vcQuestionType, "
                             "vcQuestionMale, vcQuestionFemale) values (:1, :2, :3, :4, :5, :6, :7, :8)"),
              Sql::args(member ? -1 : groupKey, member ? listKey : -1, question.list || member, position,
                        question.community.isEmpty() ? nullInt() : QVariant(question.community.toInt()), question.type,
                        question.male, question.female));
    const int key = Sql::scalar(m_db, QStringLiteral("select Max(iQuestionID) from questions")).toInt();
    // For a member too, the recorded parent is the group and not the list, although its row holds
    // no group.
    noteInserted(Questions, key, groupKey, outcome);
    int answerPosition = 1;
    for (const FragmentAnswer &answer : question.answers)
        noteInserted(Answers, insertAnswer(key, answerPosition++, answer), key, outcome);
    int memberPosition = 1;
    // The list's new key is passed on as listKey, so the list row has to be inserted before its
    // members.
    for (const FragmentQuestion &m : question.members)
        insertQuestion(groupKey, key, memberPosition++, m, outcome);
    return key;
}

// The code comes separately because paste may have replaced the one in the fragment. The columns
// match readGroups: the code goes to vcGroupCaption, the title to vcGroupText and the instruction
// to vcGroupName.
int FragmentStore::insertGroup(int targetKey, const FragmentGroup &group, const QString &code, PasteOutcome &outcome)
{
    Sql::exec(m_db,
              QStringLiteral("insert into groups (iTargetID, vcGroupText, vcGroupCaption, vcGroupName, iCanExitFlag) "
                             "values (:1, :2, :3, :4, :5)"),
              Sql::args(targetKey, group.title, code, group.instruction, group.canExit ? 1 : 0));
    const int key = Sql::scalar(m_db, QStringLiteral("select Max(iGroupID) from groups")).toInt();
    noteInserted(QStringLiteral("groups"), key, targetKey, outcome);
    int position = 1;
    for (const FragmentQuestion &question : group.questions)
        insertQuestion(key, 0, position++, question, outcome);
    return key;
}

PasteOutcome FragmentStore::paste(const Fragment &fragment, const PastePlace &place)
{
    PasteOutcome outcome;
    // Renames from an earlier paste must not redirect the jumps of this one.
    m_codes.clear();
    // The place is checked in a switch of its own, ahead of the writing, so a wrong place throws
    // before scales or answer sets have been added.
    switch (fragment.kind) {
    case Fragment::Groups:
        if (place.targetKey <= 0)
            throw OperationError(QStringLiteral("Группы вставляются в цель: выберите цель или группу"));
        break;
    case Fragment::Questions:
        if (place.groupKey <= 0)
            throw OperationError(QStringLiteral("Вопросы вставляются в группу: выберите группу или вопрос"));
        break;
    case Fragment::Answers:
        if (place.questionKey <= 0)
            throw OperationError(QStringLiteral("Ответы вставляются в вопрос: выберите вопрос или ответ"));
        break;
    }

    resolveScales(fragment, motivationOf(place), outcome);
    addAnswerSets(fragment, outcome);

    switch (fragment.kind) {
    case Fragment::Groups: {
        // Every code is settled before anything is written, so a jump between two pasted groups
        // follows its group whichever code each gets, and no new code is another pasted one's.
        QSet<QString> reserved;
        for (const FragmentGroup &group : fragment.groups)
            reserved << group.code.trimmed();
        QStringList codes;
        QSet<QString> kept;
        for (const FragmentGroup &group : fragment.groups) {
            QString code = group.code;
            // The groups are not in the table yet, so isTaken cannot see a clash between two
            // pasted ones; kept covers that case.
            if (code.trimmed().isEmpty() || GroupCodes::isTaken(m_db, code) || kept.contains(code.trimmed())) {
                // If A is taken in the database and two pasted groups both have it, the first
                // becomes B and the second C, and jumps to A lead to B. If A is free, the first
                // keeps it, the second is renamed, and no redirect is entered.
                code = GroupCodes::nextFree(m_db, reserved);
                reserved << code;
                // Of two pasted groups with one code, the jumps keep leading to the first.
                if (!kept.contains(group.code.trimmed()) && !m_codes.contains(group.code.trimmed()))
                    m_codes.insert(group.code.trimmed(), code);
                outcome.renamedCodes << qMakePair(group.code, code);
            } else {
                kept << code.trimmed();
            }
            codes << code;
        }
        // The codes list runs parallel to the groups, and m_codes is complete by now, so even the
        // first group's answers can jump to a renamed later group.
        for (qsizetype i = 0; i < fragment.groups.size(); ++i) {
            const int key = insertGroup(place.targetKey, fragment.groups.at(i), codes.at(i), outcome);
            if (i == 0)
                outcome.first = key;
        }
        break;
    }
    case Fragment::Questions: {
        // Room is made once for the whole batch; the questions then take consecutive numbers from
        // the returned position.
        int position = makeRoom(Questions, QStringLiteral("iGroupID"), place.groupKey, place.afterKey,
                                int(fragment.questions.size()), outcome);
        for (const FragmentQuestion &question : fragment.questions) {
            const int key = insertQuestion(place.groupKey, 0, position++, question, outcome);
            if (!outcome.first)
                outcome.first = key;
        }
        break;
    }
    case Fragment::Answers: {
        int position = makeRoom(Answers, QStringLiteral("iQuestionID"), place.questionKey, place.afterKey,
                                int(fragment.answers.size()), outcome);
        for (const FragmentAnswer &answer : fragment.answers) {
            const int key = insertAnswer(place.questionKey, position++, answer);
            // insertQuestion records the answers it writes, but here insertAnswer is called
            // directly, so the change is noted by hand.
            noteInserted(Answers, key, place.questionKey, outcome);
            if (!outcome.first)
                outcome.first = key;
        }
        break;
    }
    }
    return outcome;
}
