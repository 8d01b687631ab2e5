#include "core/interchange/answertable.h"

#include "core/interchange/csvcodec.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QHash>
#include <QSaveFile>

namespace AnswerTable {

namespace {

struct Question
{
    int key = 0;
    bool list = false;
    QString type;
    QString male;
    QString female;
};

// The group's and the question's cells of a row; the answer's are filled by the caller.
QStringList rowOf(const QString &code, const QString &caption, const QString &position, const Question &q)
{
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
        QSqlQuery q = Sql::run(db, QStringLiteral("select iQuestionID, iGroupID, iQListID, bList, vcQuestionType, "
                                                  "vcQuestionMale, vcQuestionFemale from questions "
                                                  "order by iOrder, iQuestionID"));
        while (q.next()) {
            const Question question{q.value(0).toInt(), q.value(3).toBool(), q.value(4).toString(),
                                    q.value(5).toString(), q.value(6).toString()};
            const int listKey = q.value(2).isNull() ? -1 : q.value(2).toInt();
            if (listKey > 0)
                m_members[listKey].append(question);
            else
                m_questions[q.value(1).toInt()].append(question);
        }
        QSqlQuery a = Sql::run(db, QStringLiteral("select a.iQuestionID, a.vcMale, a.vcFemale, a.vcIfChecked, a.vcGoto, "
                                                  "s.vcScaleName from answers a "
                                                  "left join scales s on s.iScaleID = a.iScaleID "
                                                  "order by a.iQuestionID, a.iOrder, a.iAnswerID"));
        while (a.next()) {
            QStringList cells;
            for (int i = 1; i <= 5; ++i)
                cells << a.value(i).toString();
            m_answers[a.value(0).toInt()].append(cells);
        }
    }

    QList<QStringList> rows()
    {
        QList<QStringList> out{header()};
        QSqlQuery g = Sql::run(m_db, QStringLiteral("select g.vcGroupCaption, g.vcGroupText, g.iGroupID from groups g "
                                                    "join targets t on t.iTargetID = g.iTargetID "
                                                    "join motivations m on m.iMotivationID = t.iMotivationID "
                                                    "order by m.iMotivationID, t.iTargetID, g.iGroupID"));
        while (g.next()) {
            const QString code = g.value(0).toString();
            const QString caption = g.value(1).toString();
            int n = 0;
            for (const Question &q : m_questions.value(g.value(2).toInt())) {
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
    void addQuestion(QList<QStringList> &out, const QStringList &questionRow, int key) const
    {
        const QList<QStringList> answers = m_answers.value(key);
        if (answers.isEmpty()) {
            out << questionRow;
            return;
        }
        for (const QStringList &answer : answers) {
            QStringList row = questionRow;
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

void exportToFile(const QSqlDatabase &db, const QString &path)
{
    const QByteArray bytes = exportBytes(db);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

}
