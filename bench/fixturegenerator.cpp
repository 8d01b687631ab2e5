/*
 * Fills a content database with made-up rows that depend only on a FixtureSize, so equal sizes
 * give equal content. fill opens a transaction and runs a Filler, which works down from
 * motivations to targets, groups, questions and answers, inserting a parent before the rows that
 * refer to it. Counters shared by these levels hand out the ids, and each statement is prepared
 * once and reused. A failed prepare or insert throws DatabaseError and rolls the fill back.
 * rowCount works out the total by arithmetic, so it has to change together with the inserts.
 */
#include "fixturegenerator.h"

#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace FixtureGenerator {

namespace {

// One prepared insert, bound by name and run row after row.
class Insert
{
public:
    // Throws when the statement cannot be prepared, so the tables and columns must exist before a
    // Filler is built.
    Insert(const QSqlDatabase &db, const QString &statement) : m_query(db)
    {
        if (!m_query.prepare(statement))
            throw DatabaseError(Sql::errorText(m_query.lastError()));
    }

    // Takes the placeholder's name without its colon and returns the object, so that a row reads
    // as one chain of bindings ending in run().
    Insert &operator()(const char *name, const QVariant &value)
    {
        m_query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
        return *this;
    }

    void run()
    {
        if (!m_query.exec())
            throw DatabaseError(Sql::errorText(m_query.lastError()));
        // Reached only after a successful exec, so failed rows are not counted.
        ++m_rows;
    }

    qint64 rows() const { return m_rows; }

private:
    QSqlQuery m_query;
    qint64 m_rows = 0;
};

// Holds the prepared inserts and the id counters for one fill. The counters start at 0 in each
// Filler, so filling the same database twice would hand out the same ids again.
class Filler
{
public:
    Filler(const QSqlDatabase &db, const FixtureSize &size)
        : m_size(size),
          motivation(db, QStringLiteral("insert into motivations (iMotivationID, vcIfChecked, vcMotivationText, "
                                        "vcMotivationName) values (:id, :cond, :text, :name)")),
          target(db, QStringLiteral("insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) "
                                    "values (:id, :parent, :text, :name)")),
          group(db, QStringLiteral("insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName, vcGroupCaption, "
                                   "iCanExitFlag, iCommunity) values (:id, :parent, :text, :name, :code, :exit, :community)")),
          question(db, QStringLiteral("insert into questions (iQuestionID, iGroupID, iQListID, bList, iOrder, iCommunity, "
                                      "vcQuestionType, vcQuestionMale, vcQuestionFemale) "
                                      "values (:id, :parent, :list, :isList, :order, :community, :type, :male, :female)")),
          answer(db, QStringLiteral("insert into answers (iAnswerID, iQuestionID, iScaleID, vcID, vcMale, vcFemale, "
                                    "vcGoto, vcIfChecked, iOrder) values (:id, :parent, :scale, :code, :male, :female, "
                                    ":goto, :cond, :order)")),
          scale(db, QStringLiteral("insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType, "
                                   "vcScaleGroup, vcHighRangeMin, vcHighRangeMax, vcAvgRangeMin, vcAvgRangeMax, "
                                   "vcLowRangeMin, vcLowRangeMax, vcScaleValuesList) values (:id, -1, :name, :caption, "
                                   ":type, :group, '7', '10', '4', '6', '0', '3', :values)")),
          interpretation(db, QStringLiteral("insert into interpretations (iTargetID, vcType, vcText, vcName, vcMarkScale, "
                                            "vcVisible, vcFunc, vcArgs) values (:parent, :type, :text, :name, :mark, "
                                            ":visible, :func, :args)")),
          comparison(db, QStringLiteral("insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, "
                                        "vcName, vcText, vcMarkScale, vcVisible, vcFunc, vcArgs, vcEvaluate, vcYes, vcNo) "
                                        "values (:id, :parent, :or, :node, :name, :text, :mark, :visible, :func, :args, "
                                        ":eval, :yes, :no)")),
          function(db, QStringLiteral("insert into functions (vcFunctionName, vcFunctionCaption) values (:name, :caption)")),
          questionType(db, QStringLiteral("insert into questiontypes (vcType, vcDescr) values (:type, :descr)"))
    {
    }

    void fill()
    {
        // These six rows do not depend on the size; rowCount adds them as 3 + 3. The rows below
        // use "sum" and "avg" as functions and "single" and "multiple" as question types.
        for (const char *f : {"sum", "avg", "max"})
            function("name", QLatin1String(f))("caption", QStringLiteral("Функция %1").arg(QLatin1String(f))).run();
        for (const char *t : {"single", "multiple", "enum"})
            questionType("type", QLatin1String(t))("descr", QString()).run();
        for (int m = 1; m <= m_size.motivations; ++m)
            fillMotivation(m);
    }

    qint64 rows() const
    {
        return motivation.rows() + target.rows() + group.rows() + question.rows() + answer.rows() + scale.rows()
               + interpretation.rows() + comparison.rows() + function.rows() + questionType.rows();
    }

private:
    void fillMotivation(int m)
    {
        const QString name = QStringLiteral("motivation%1").arg(m);
        motivation("id", m)("cond", QStringLiteral("current_goal:") + name)("text", QStringLiteral("Мотивация %1").arg(m))
            ("name", name).run();
        // The scales must come before the targets: fillAnswers counts back from m_scaleId, which
        // has to be the last scale of the current motivation by then. Scale ids run on across
        // motivations, so with 3 scales each the second motivation gets 4 to 6.
        for (int s = 0; s < m_size.scalesPerMotivation; ++s) {
            ++m_scaleId;
            // The statement stores -1 as the scale's motivation; only the group name, such as
            // "g2", tells which motivation it was made for. Types alternate, starting with "list".
            scale("id", m_scaleId)("name", QStringLiteral("scale%1").arg(m_scaleId))
                ("caption", QStringLiteral("Шкала %1").arg(m_scaleId))("type", s % 2 ? QStringLiteral("range") : QStringLiteral("list"))
                ("group", QStringLiteral("g%1").arg(m))("values", QStringLiteral("низко\r\nсредне\r\nвысоко")).run();
        }
        for (int t = 1; t <= m_size.targets; ++t)
            fillTarget(m, t);
    }

    void fillTarget(int m, int t)
    {
        // Target ids run on across motivations while the text counts within one: with 4 targets
        // each, the first target of motivation 2 has id 5, the text "Цель 2.1" and the name
        // "goal5".
        ++m_targetId;
        const int id = m_targetId;
        target("id", id)("parent", m)("text", QStringLiteral("Цель %1.%2").arg(m).arg(t))
            ("name", QStringLiteral("goal%1").arg(id)).run();
        interpretation("parent", id)("type", QStringLiteral("calc"))("text", QString())("name", QStringLiteral("v%1").arg(id))
            ("mark", QString())("visible", QString())("func", QStringLiteral("sum"))("args", QStringLiteral("scale1,scale2")).run();
        // The condition reads the variable that the "calc" row above names: for target 3 that row
        // is "v3" and this one is shown when "$v3 > 3". The text holds an ampersand, quotes and
        // angle brackets, characters that markup has to escape.
        interpretation("parent", id)("type", QStringLiteral("text"))("text", QStringLiteral("Вы & \"мы\" <вместе>"))
            ("name", QString())("mark", QStringLiteral("scale1"))("visible", QStringLiteral("$v%1 > 3").arg(id))
            ("func", QString())("args", QString()).run();
        interpretation("parent", id)("type", QStringLiteral("script"))("text", QStringLiteral("$x = 1;"))("name", QString())
            ("mark", QString())("visible", QString())("func", QString())("args", QString()).run();
        addComparison(id, 0, 5, QStringLiteral("avg"));
        addComparison(id, 0, 6, QString());
        addComparison(id, 0, 9, QString());
        // The row of type 7 goes in first because the two rows of type 8 store its id as their
        // iOrComparsionID. With the three rows above, a target gets six comparisons, the 6 in
        // rowCount.
        const int orId = addComparison(id, 0, 7, QString());
        addComparison(id, orId, 8, QString());
        addComparison(id, orId, 8, QString());
        for (int g = 1; g <= m_size.groups; ++g)
            fillGroup(id, g);
    }

    // An orId of 0 means no enclosing row and is stored as NULL. That works because ids start at
    // 1. Returns the new row's id for use as a later orId.
    int addComparison(int targetId, int orId, int node, const QString &func)
    {
        ++m_comparisonId;
        comparison("id", m_comparisonId)("parent", targetId)("or", orId ? QVariant(orId) : QVariant())("node", node)
            ("name", QStringLiteral("c%1").arg(m_comparisonId))("text", QStringLiteral("Сравнение %1").arg(m_comparisonId))
            ("mark", QStringLiteral("scale1"))("visible", QString())("func", func)("args", QStringLiteral("a"))
            ("eval", QStringLiteral("$a == $b"))("yes", QStringLiteral("1|2"))("no", QStringLiteral("0")).run();
        return m_comparisonId;
    }

    void fillGroup(int targetId, int g)
    {
        ++m_groupId;
        const int id = m_groupId;
        // The code is the id shifted by 1999, so group 1 has code "2000"; fillAnswers relies on
        // this shift for its jumps. Only the first group of each target gets the exit flag.
        group("id", id)("parent", targetId)("text", QStringLiteral("Группа %1").arg(id))
            ("name", QStringLiteral("Ответьте на вопросы группы %1").arg(id))("code", QString::number(1999 + id))
            ("exit", g == 1 ? 1 : 0)("community", QVariant()).run();
        for (int q = 1; q <= m_size.questions; ++q) {
            // The last question becomes a list, but only if there are at least two; a group with a
            // single question keeps it plain.
            const bool isList = q == m_size.questions && q > 1;
            // Copied because the members of a list advance the same counter, while they still need
            // the id of the list's row.
            const int rowId = ++m_questionId;
            question("id", rowId)("parent", id)("list", -1)("isList", isList)("order", isList ? QVariant() : QVariant(q))
                ("community", q % 3 == 0 ? QVariant(q) : QVariant())("type", isList ? QString() : QStringLiteral("single"))
                ("male", QStringLiteral("Как часто вы делаете %1?").arg(rowId))
                ("female", QStringLiteral("Как часто вы делаете %1 (ж)?").arg(rowId)).run();
            if (!isList) {
                fillAnswers(rowId);
                continue;
            }
            // A list's own row has no answers; its two members carry them. Members have -1 for the
            // group and point to the list through iQListID, the reverse of the rows directly in
            // the group. With 10 questions a group gets 9 plain rows, 1 list row and 2 members, 12
            // in all.
            for (int member = 1; member <= 2; ++member) {
                const int memberId = ++m_questionId;
                question("id", memberId)("parent", -1)("list", rowId)("isList", true)("order", member)("community", QVariant())
                    ("type", QStringLiteral("multiple"))("male", QStringLiteral("Пункт %1").arg(memberId))
                    ("female", QString()).run();
                fillAnswers(memberId);
            }
        }
    }

    void fillAnswers(int questionId)
    {
        for (int a = 1; a <= m_size.answers; ++a) {
            // Spreads the answers over the current motivation's scales, counting back from the
            // last: with 3 scales and m_scaleId 6, answers 1 to 5 get 5, 4, 6, 5, 4. qMax prevents
            // a division by zero when there are no scales.
            answer("id", ++m_answerId)("parent", questionId)("scale", m_scaleId - (a % qMax(1, m_size.scalesPerMotivation)))
                ("code", QStringLiteral("a%1").arg(a))("male", QStringLiteral("Вариант %1").arg(a))
                ("female", QStringLiteral("Вариант %1 (ж)").arg(a))("goto", a == 1 ? QString::number(2000 + m_groupId) : QString())
                ("cond", QString())("order", a).run();
        }
    }

    FixtureSize m_size;
    // Each holds the last id given out, 0 before the first. m_scaleId and m_groupId also tell
    // fillAnswers which motivation's scales and which group it is working in.
    int m_targetId = 0, m_groupId = 0, m_questionId = 0, m_answerId = 0, m_scaleId = 0, m_comparisonId = 0;

public:
    Insert motivation, target, group, question, answer, scale, interpretation, comparison, function, questionType;
};

}

void fill(const QSqlDatabase &db, const FixtureSize &size)
{
    // Starting a transaction needs a non-const object; the copy refers to the same connection, so
    // the inserts made through db belong to this transaction.
    QSqlDatabase conn = db;
    conn.transaction();
    try {
        // The Filler is a temporary, so its queries are gone before the commit, and before the
        // rollback if something throws.
        Filler(db, size).fill();
    } catch (...) {
        conn.rollback();
        throw;
    }
    conn.commit();
}

// Must mirror Filler row by row. With 10 questions of 5 answers, a group counts 9 + 3 question
// rows and (9 + 2) * 5 = 55 answers. The products are widened to qint64 before multiplying, so
// large sizes do not overflow int.
qint64 rowCount(const FixtureSize &s)
{
    const qint64 targets = qint64(s.motivations) * s.targets;
    const qint64 groups = targets * s.groups;
    const qint64 plain = s.questions > 1 ? s.questions - 1 : s.questions;
    const qint64 listRows = s.questions > 1 ? 1 + 2 : 0;
    const qint64 answered = groups * (plain + (s.questions > 1 ? 2 : 0));
    return 3 + 3 + s.motivations + qint64(s.motivations) * s.scalesPerMotivation + targets + targets * 3 + targets * 6
           + groups + groups * (plain + listRows) + answered * s.answers;
}

}
