/*
 * Flattens the question tables into spreadsheet rows and saves them as CSV. The constructor of
 * Walk reads questions, scales and answers and files them in hashes by key; rows() then goes
 * through the groups in scheme order and puts the pieces together, reaching members through the
 * row of their list. Each call of the free function rows() builds a new Walk, so the result shows
 * the database at that moment.
 */
#include "core/interchange/answertable.h"

#include "core/interchange/csvcodec.h"
#include "core/store/databaseerror.h"
#include "core/store/enginequery.h"
#include "core/store/sql.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <numeric>

namespace AnswerTable {

namespace {

// What the table shows of a question, with the key that leads to its answers and, for a list, to
// its members.
struct Question
{
    int key = 0;
    bool list = false;
    QString type;
    QString male;
    QString female;
};

QString textOf(const EngineQuery &q, const char *column)
{
    return QString::fromUtf8(q.text(column));
}

// The group's and the question's cells of a row; the answer's are filled by the caller.
QStringList rowOf(const QString &code, const QString &caption, const QString &position, const Question &q)
{
    // All eleven cells exist from the start, so a question without answers still gives a row of
    // full width and addQuestion() can assign cells by index.
    QStringList row(ColumnCount);
    row[GroupCode] = code;
    row[GroupCaption] = caption;
    row[Position] = position;
    row[QuestionType] = q.type;
    row[QuestionMale] = q.male;
    row[QuestionFemale] = q.female;
    return row;
}

// Read once each, so that a test of fifty thousand answers costs three statements, not one per
// question.
class Walk
{
public:
    explicit Walk(const QSqlDatabase &db) : m_db(db)
    {
        // Each table is read in the order it is stored and sorted here: read in the order of an
        // index, a large table is visited row by row all over the file.
        // Stepped through the engine: a walk over every answer spends nothing on variants.
        EngineQuery q(db, QStringLiteral("select iQuestionID, iGroupID, iQListID, bList, vcQuestionType, "
                                         "vcQuestionMale, vcQuestionFemale, iOrder from questions"));
        q.open();
        // read and owners grow in step, and the same index means the same question in both. That
        // is why the sort below orders indexes and leaves the two lists as they are.
        QList<QPair<qint64, Question>> read;
        QList<QPair<int, int>> owners; // group or list, and whether it is a list
        while (q.next()) {
            const Question question{int(q.integer("iQuestionID")), q.truth("bList"), textOf(q, "vcQuestionType"),
                                    textOf(q, "vcQuestionMale"), textOf(q, "vcQuestionFemale")};
            // A member names its list here; NULL or a key below 1 means a question that belongs to
            // the group itself.
            const int listKey = q.isNull(q.column("iQListID")) ? -1 : int(q.integer("iQListID"));
            // NULL positions first, as the database orders them; then by key.
            const qint64 order = q.isNull(q.column("iOrder")) ? std::numeric_limits<qint32>::min() : int(q.integer("iOrder"));
            read.append({order, question});
            owners.append(listKey > 0 ? QPair<int, int>{listKey, 1} : QPair<int, int>{int(q.integer("iGroupID")), 0});
        }
        // Holds indexes into read in display order. Stored orders 2, NULL, 1 with the keys 5, 6, 7
        // give 1, 2, 0: the NULL one comes first, then order 1, then order 2.
        QList<qsizetype> byPosition(read.size());
        std::iota(byPosition.begin(), byPosition.end(), 0);
        std::stable_sort(byPosition.begin(), byPosition.end(), [&](qsizetype a, qsizetype b) {
            return std::pair(read.at(a).first, read.at(a).second.key) < std::pair(read.at(b).first, read.at(b).second.key);
        });
        // Appending in sorted order leaves every list in display order, so rows() can number
        // questions and members by counting. The flag in owners picks the hash, and the key is
        // that of the list or of the group.
        for (const qsizetype i : byPosition)
            (owners.at(i).second ? m_members : m_questions)[owners.at(i).first].append(read.at(i).second);

        // An answer whose scale key has no entry here, such as the -1 that TableImport stores for
        // no scale, gets an empty scale cell.
        QHash<int, QString> scaleNames;
        QSqlQuery s = Sql::run(db, QStringLiteral("select iScaleID, vcScaleName from scales"));
        while (s.next())
            scaleNames.insert(s.value(0).toInt(), s.value(1).toString());
        EngineQuery a(db, QStringLiteral("select iQuestionID, vcMale, vcFemale, vcIfChecked, vcGoto, iScaleID, "
                                         "iOrder, iAnswerID from answers"));
        a.open();
        // The order and the answer's key travel with the cells until the sort is done. Answers
        // with equal orders fall back to the key, so the result does not depend on the order the
        // rows were read in. The cells themselves take no part in the comparison.
        QHash<int, QList<QPair<std::pair<qint64, int>, QStringList>>> answers;
        while (a.next()) {
            const QStringList cells{textOf(a, "vcMale"), textOf(a, "vcFemale"), textOf(a, "vcIfChecked"),
                                    textOf(a, "vcGoto"), scaleNames.value(int(a.integer("iScaleID")))};
            const qint64 order = a.isNull(a.column("iOrder")) ? std::numeric_limits<qint32>::min() : int(a.integer("iOrder"));
            answers[int(a.integer("iQuestionID"))].append({{order, int(a.integer("iAnswerID"))}, cells});
        }
        for (auto it = answers.begin(); it != answers.end(); ++it) {
            std::sort(it->begin(), it->end(), [](const auto &x, const auto &y) { return x.first < y.first; });
            QList<QStringList> &sorted = m_answers[it.key()];
            for (const auto &entry : *it)
                sorted.append(entry.second);
        }
    }

    QList<QStringList> rows()
    {
        QList<QStringList> out{header()};
        // The joins are inner ones, so a group gives rows only when its target and that target's
        // motivation exist. The three keys in the ordering keep the groups of one target together.
        QSqlQuery g = Sql::run(m_db, QStringLiteral("select g.vcGroupCaption, g.vcGroupText, g.iGroupID from groups g "
                                                    "join targets t on t.iTargetID = g.iTargetID "
                                                    "join motivations m on m.iMotivationID = t.iMotivationID "
                                                    "order by m.iMotivationID, t.iTargetID, g.iGroupID"));
        while (g.next()) {
            const QString code = g.value(0).toString();
            const QString caption = g.value(1).toString();
            int n = 0;
            for (const Question &q : m_questions.value(g.value(2).toInt())) {
                // The number shown is the count, not the stored iOrder: questions stored with the
                // orders 4 and 9 come out as 1 and 2, and the members of the second as 2.1, 2.2
                // and so on.
                const QString position = QString::number(++n);
                addQuestion(out, rowOf(code, caption, position, q), q.key);
                if (!q.list)
                    continue;
                int m = 0;
                for (const Question &member : m_members.value(q.key))
                    addQuestion(out, rowOf(code, caption, position + QLatin1Char('.') + QString::number(++m), member),
                                member.key);
            }
        }
        return out;
    }

private:
    // Writes one row per answer, each with its own copy of the question's cells, or the bare
    // question row when the key has no answers.
    void addQuestion(QList<QStringList> &out, const QStringList &questionRow, int key) const
    {
        const QList<QStringList> answers = m_answers.value(key);
        if (answers.isEmpty()) {
            out << questionRow;
            return;
        }
        for (const QStringList &answer : answers) {
            QStringList row = questionRow;
            // The answer cells were gathered as male, female, calculation, jump, scale, which is
            // the order of the columns from AnswerMale on. A change to either order without the
            // other would put the cells under the wrong captions.
            for (int i = 0; i < answer.size(); ++i)
                row[AnswerMale + i] = answer.at(i);
            out << row;
        }
    }

    QSqlDatabase m_db;
    QHash<int, QList<Question>> m_questions; // by group
    QHash<int, QList<Question>> m_members;   // by list
    QHash<int, QList<QStringList>> m_answers; // by question: male, female, calculation, jump, scale
};

}

// The captions must stand in the order of Column: rows are filled by the enum's values, and
// TableImport takes the caption at an index for the column with that value. The list is built at
// the first call and lives to the end of the program, so the reference stays valid.
const QStringList &header()
{
    static const QStringList captions{
        QStringLiteral("Код группы"),     QStringLiteral("Название группы"), QStringLiteral("Номер вопроса"),
        QStringLiteral("Тип вопроса"),    QStringLiteral("Вопрос (мужской)"), QStringLiteral("Вопрос (женский)"),
        QStringLiteral("Ответ (мужской)"), QStringLiteral("Ответ (женский)"), QStringLiteral("Расчет"),
        QStringLiteral("Переход"),        QStringLiteral("Шкала")};
    return captions;
}

QList<QStringList> rows(const QSqlDatabase &db)
{
    return Walk(db).rows();
}

QByteArray exportBytes(const QSqlDatabase &db)
{
    return CsvCodec::write(rows(db));
}

// The bytes are made before the file is opened, so a database error touches nothing on disk.
void exportToFile(const QSqlDatabase &db, const QString &path)
{
    const QByteArray bytes = exportBytes(db);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that takes the place of path only in commit(). When a
    // step fails, commit() is not reached or does not succeed, and a file already at path keeps
    // its contents. The size is compared to catch a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

}
