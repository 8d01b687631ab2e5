#pragma once

#include "core/reuse/fragment.h"
#include "core/store/contentchange.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QStringList>

// Where pasted items go. Groups go last into the target; questions and lists into the group,
// right after `afterKey` (a question or list of the group) or last when it is 0; answers into
// the question, right after `afterKey` (one of its answers) or last.
struct PastePlace
{
    int targetKey = 0;
    int groupKey = 0;
    int questionKey = 0;
    int afterKey = 0;
};

// What a paste did: the rows it put in (and those whose position moved to make room), in the
// order they were written; the groups whose code was taken and the code each got; the scales
// the place's database lacked and that came along; the answer sets added. `first` is the first
// new row of the fragment's kind.
struct PasteOutcome
{
    ContentChanges changes;
    QList<QPair<QString, QString>> renamedCodes;
    QStringList addedScales;
    QStringList addedSets;
    int first = 0;
};

// Reads items of the database into a fragment, and writes a fragment into a place of it. The
// writes are the caller's to put in a transaction; nothing is announced here.
class FragmentStore
{
public:
    explicit FragmentStore(const QSqlDatabase &db) : m_db(db) {}

    // The items with these keys, in the order given, with the scales their answers name and
    // every answer set. Throws DatabaseError.
    Fragment readGroups(const QList<int> &keys);
    Fragment readQuestions(const QList<int> &keys);
    Fragment readAnswers(const QList<int> &keys);

    // Throws DatabaseError, or OperationError when the place cannot take the fragment's kind.
    PasteOutcome paste(const Fragment &fragment, const PastePlace &place);

    // The answer as the table holds it, scale by name.
    FragmentAnswer answerOfRow(const QSqlQuery &row);
    // The scale's key by name; 0 when there is none.
    int scaleKey(const QString &name);
    // The scales among these names, as stored; names without a scale are left out.
    QList<RScaleData> scalesNamed(const QStringList &names);
    // Every answer set as stored, by name.
    QList<AnswerSet> answerSets();

    // Inserts an answer; gives its key.
    int insertAnswer(int questionKey, int position, const FragmentAnswer &answer);

private:
    FragmentQuestion readQuestion(const QSqlQuery &row);
    void finish(Fragment &fragment);
    int motivationOf(const PastePlace &place);
    // The scales the fragment's items and sets name, found or made; fills m_scales.
    void resolveScales(const Fragment &fragment, int motivationKey, PasteOutcome &outcome);
    void addAnswerSets(const Fragment &fragment, PasteOutcome &outcome);
    int insertGroup(int targetKey, const FragmentGroup &group, const QString &code, PasteOutcome &outcome);
    int insertQuestion(int groupKey, int listKey, const QVariant &position, const FragmentQuestion &question,
                       PasteOutcome &outcome);
    // Moves the rows after `afterKey` on by `count` places; gives the position to take.
    int makeRoom(const QString &table, const QString &holderColumn, int holderKey, int afterKey, int count,
                 PasteOutcome &outcome);
    void noteInserted(const QString &table, int key, int parentKey, PasteOutcome &outcome);

    QSqlDatabase m_db;
    QHash<QString, int> m_scales;
    // Codes of pasted groups that were taken, and the code each pasted group got.
    QHash<QString, QString> m_codes;
};
