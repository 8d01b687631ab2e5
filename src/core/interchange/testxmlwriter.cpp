#include "core/interchange/testxmlwriter.h"

#include "core/interchange/xmloutputdocument.h"

#include "core/platform/textrules.h"
#include "core/prompts/prompts.h"
#include "core/scheme/schemelevels.h"
#include "core/scoring/scalelookup.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

using Node = XmlOutputDocument::Node;
using Sql::ReusedQuery;

using Sql::integer;
using Sql::text;
using TextRules::isBlank;
using TextRules::trimmed;

// The lines of a multi-line value, broken at CR, LF or CR LF; a final break adds no line.
QStringList valueLines(const QString &value)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << value.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < size && value.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines << value.mid(start);
    return lines;
}

// Only the Latin capitals: the option text of a goal group keeps its Cyrillic capitals.
QString lowerLatin(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

class Writer
{
public:
    Writer(const QSqlDatabase &database, Prompts &progress, const QString &path)
        : db(database)
        , prompts(progress)
        , doc(path)
        , levels(db)
        , targetInterpretations(db, QStringLiteral("select * from interpretations where iTargetID = :1"))
        , targetComparisons(db, QStringLiteral("select * from comparsions where iTargetID = :targetID"))
        , orMembers(db, QStringLiteral("select * from comparsions where iOrComparsionID = :1"))
        , listMembers(db, QStringLiteral("select * from questions where iQListID = :1 order by iOrder"))
        , answers(db, QStringLiteral("select * from answers where iQuestionID = :1 order by iOrder"))
        , memberAnswers(db, QStringLiteral("select * from answers where iQuestionID = :1 order by iOrder"))
    {
    }

    void build()
    {
        root = doc.addRoot(QStringLiteral("test"));
        writeScales();
        levels.OpenLevel(1);
        writeGoals();
        writeGoalGroupChoice();
        writeFlowPerMotivation();
    }

    void save() { doc.commit(); }

private:
    void attribute(Node element, const char *name, const QString &value)
    {
        doc.setAttribute(element, QLatin1String(name), value);
    }

    void attributeWhenNotBlank(Node element, const char *name, const QString &value)
    {
        if (!isBlank(value))
            attribute(element, name, value);
    }

    Node element(Node parent, const char *name) { return doc.addElement(parent, QLatin1String(name)); }

    void writeScales()
    {
        QSqlQuery scales = Sql::run(db, QStringLiteral("select * from scales"));
        while (scales.next()) {
            const Node scale = element(root, "scale");
            attribute(scale, "name", text(scales, "vcScaleName"));
            attribute(scale, "caption", text(scales, "vcScaleCaption"));
            attribute(scale, "type", text(scales, "vcScaleType"));
            attributeWhenNotBlank(scale, "scale-group", text(scales, "vcScaleGroup"));
            writeRange(scale, scales, "high", "vcHighRangeMin", "vcHighRangeMax");
            writeRange(scale, scales, "avg", "vcAvgRangeMin", "vcAvgRangeMax");
            writeRange(scale, scales, "low", "vcLowRangeMin", "vcLowRangeMax");
            for (const QString &line : valueLines(text(scales, "vcScaleValuesList")))
                doc.addText(element(scale, "value"), line);
        }
    }

    void writeRange(Node scale, const QSqlQuery &q, const char *name, const char *minColumn, const char *maxColumn)
    {
        const QVariant min = q.value(QLatin1String(minColumn));
        const QVariant max = q.value(QLatin1String(maxColumn));
        if (min.isNull() || max.isNull() || min.toString() == max.toString())
            return;
        const Node range = element(scale, name);
        attribute(range, "min", min.toString());
        attribute(range, "max", max.toString());
    }

    void writeGoals()
    {
        Sql::forEachRow(levels.query(1), [&](QSqlQuery &m) {
            levels.OpenChildren(2, integer(m, "iMotivationID"));
            QSqlQuery &t = levels.query(2);
            if (isLoneGoal(m, t)) {
                writeGoal(root, t);
                return;
            }
            const Node group = element(root, "goalgroup");
            attribute(group, "name", text(m, "vcMotivationName"));
            attribute(group, "caption", text(m, "vcMotivationText"));
            prompts.ProgressStep();
            Sql::forEachRow(t, [&](QSqlQuery &target) { writeGoal(group, target); });
        });
    }

    // One target whose text is the motivation's, letter case aside, and whose name is the
    // motivation's: the goal choice names the motivation, so a lone goal of another name would
    // leave it pointing at nothing, and the motivation's name would be lost on the way back in.
    // Leaves the targets on their first row.
    static bool isLoneGoal(const QSqlQuery &m, QSqlQuery &t)
    {
        if (!t.isValid())
            return false;
        const bool single = !t.next();
        t.first();
        return single
               && QString::compare(text(t, "vcTargetText"), text(m, "vcMotivationText"), Qt::CaseInsensitive) == 0
               && text(t, "vcTargetName") == text(m, "vcMotivationName");
    }

    void writeGoal(Node parent, const QSqlQuery &target)
    {
        const Node goal = element(parent, "goal");
        attribute(goal, "name", text(target, "vcTargetName"));
        attribute(goal, "caption", text(target, "vcTargetText"));
        const int key = integer(target, "iTargetID");
        writeInterpretations(goal, key, text(target, "vcTargetText"));
        writeComparisons(goal, key);
    }

    void writeInterpretations(Node goal, int targetKey, const QString &targetText)
    {
        QSqlQuery &q = targetInterpretations.open(Sql::args(targetKey));
        if (!q.isValid())
            return;
        const Node interpretation = element(goal, "interpretation");
        Sql::forEachRow(q, [&](QSqlQuery &row) {
            const QString type = text(row, "vcType");
            const QString name = trimmed(type);
            if (!XmlOutputDocument::isElementName(name))
                throw OperationError(
                    QStringLiteral("Тип интерпретации \"%1\" цели \"%2\" не может быть именем элемента XML")
                        .arg(type, targetText));
            const Node item = doc.addElement(interpretation, name);
            // The type test uses the stored value: a type with blanks around it stays bare.
            if (type.compare(QLatin1String("calc"), Qt::CaseInsensitive) == 0) {
                writeCalc(item, row);
            } else if (type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) {
                writeText(item, row);
            } else if (type.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0) {
                doc.addText(item, text(row, "vcText"));
            }
        });
    }

    void writeCalc(Node item, const QSqlQuery &row)
    {
        attribute(item, "name", text(row, "vcName"));
        attribute(item, "func", text(row, "vcFunc"));
        attribute(item, "args", text(row, "vcArgs"));
    }

    void writeText(Node item, const QSqlQuery &row)
    {
        attribute(item, "mark_scale", text(row, "vcMarkScale"));
        attribute(item, "visible", text(row, "vcVisible"));
        doc.addText(item, text(row, "vcText"));
    }

    void writeCompare(Node parent, const QSqlQuery &row)
    {
        const Node compare = element(parent, "compare");
        attribute(compare, "evaluate", text(row, "vcEvaluate"));
        attribute(compare, "yes", text(row, "vcYes"));
        attribute(compare, "no", text(row, "vcNo"));
    }

    void writeComparisons(Node goal, int targetKey)
    {
        targetComparisons.close();
        QSqlQuery &q = targetComparisons.open({{QStringLiteral(":targetID"), targetKey}});
        if (!q.isValid())
            return;
        const Node comparison = element(goal, "comparison");
        Sql::forEachRow(q, [&](QSqlQuery &row) {
            switch (integer(row, "iNodeType")) {
            case 5: writeCalc(element(comparison, "calc"), row); break;
            case 6: writeText(element(comparison, "text"), row); break;
            case 9: writeCompare(comparison, row); break;
            case 7: {
                const Node orNode = element(comparison, "or");
                // An "or" holds whatever rows point at it, members by their link alone.
                QSqlQuery &members = orMembers.open(Sql::args(integer(row, "iComparsionID")));
                Sql::forEachRow(members, [&](QSqlQuery &member) { writeCompare(orNode, member); });
                orMembers.close();
                break;
            }
            default:
                // Members of an "or" (8) appear only inside it; unknown kinds not at all.
                break;
            }
        });
    }

    void writeGoalGroupChoice()
    {
        levels.query(1).first();
        const Node group = element(root, "group");
        attribute(group, "id", QStringLiteral("1"));
        const Node question = element(group, "question");
        attribute(question, "male", QStringLiteral("Выберите, пожалуйста, интересующую Вас сферу:"));
        attribute(question, "type", QStringLiteral("single"));
        prompts.ProgressStep();
        goalChoiceIds.clear();

        int k = 1, code = 1101;
        Sql::forEachRow(levels.query(1), [&](QSqlQuery &m) {
            const Node option = element(question, "option");
            attribute(option, "id", QStringLiteral("q1o%1").arg(k));
            attribute(option, "male", lowerLatin(text(m, "vcMotivationText")));
            attribute(option, "goto", QString::number(code));
            goalChoiceIds << QString::number(code);
            // A motivation made in the editor never gets the hidden condition: without it the
            // runner could not set the current goal, and the document could not be read back.
            const QString condition = text(m, "vcIfChecked");
            attribute(option, "ifchecked",
                      isBlank(condition) ? QStringLiteral("current_goal:") + text(m, "vcMotivationName") : condition);
            ++k;
            ++code;
        });
    }

    void writeFlowPerMotivation()
    {
        levels.query(1).first();
        int i = 0;
        Sql::forEachRow(levels.query(1), [&](QSqlQuery &m) {
            const Node choice = element(root, "group");
            attribute(choice, "id", goalChoiceIds.at(i));
            levels.OpenChildren(2, integer(m, "iMotivationID"));
            const Node question = element(choice, "question");
            attribute(question, "type", QStringLiteral("single"));

            QSqlQuery &t = levels.query(2);
            int position = 1;
            Sql::forEachRow(t, [&](QSqlQuery &target) {
                const Node option = element(question, "option");
                attribute(option, "id", QStringLiteral("q1o%1").arg(position++));
                attribute(option, "male", text(target, "vcTargetText"));
                attribute(option, "ifchecked", QStringLiteral("current_goal:") + text(target, "vcTargetName"));
                levels.OpenChildren(3, integer(target, "iTargetID"));
                if (levels.query(3).isValid())
                    attribute(option, "goto", text(levels.query(3), "vcGroupCaption"));
            });

            t.first();
            Sql::forEachRow(t, [&](QSqlQuery &target) {
                levels.OpenChildren(3, integer(target, "iTargetID"));
                Sql::forEachRow(levels.query(3), [&](QSqlQuery &group) { writeContentGroup(group); });
                prompts.ProgressStep();
            });
            prompts.ProgressStep();
            ++i;
        });
    }

    void writeContentGroup(const QSqlQuery &g)
    {
        const Node group = element(root, "group");
        attribute(group, "id", text(g, "vcGroupCaption"));
        attributeWhenNotBlank(group, "male", text(g, "vcGroupName"));
        if (integer(g, "iCanExitFlag") == 1)
            attribute(group, "testend", QStringLiteral("1"));
        attributeWhenNotBlank(group, "custom_name", text(g, "vcGroupText"));

        levels.OpenChildren(4, integer(g, "iGroupID"));
        int n = 1;
        Sql::forEachRow(levels.query(4), [&](QSqlQuery &q) {
            if (q.value(QStringLiteral("bList")).toBool())
                writeList(group, q);
            else
                writeQuestion(group, q, n, answers);
            ++n;
        });
        prompts.ProgressStep();
    }

    void writeList(Node group, const QSqlQuery &row)
    {
        const Node list = element(group, "list");
        attributeWhenNotBlank(list, "male", text(row, "vcQuestionMale"));
        attributeWhenNotBlank(list, "female", text(row, "vcQuestionFemale"));
        attribute(list, "type", text(row, "vcQuestionType"));
        QSqlQuery &members = listMembers.open(Sql::args(integer(row, "iQuestionID")));
        int p = 1;
        Sql::forEachRow(members, [&](QSqlQuery &member) { writeQuestion(list, member, p++, memberAnswers); });
        listMembers.close();
    }

    void writeQuestion(Node parent, const QSqlQuery &row, int n, ReusedQuery &answerQuery)
    {
        const Node question = element(parent, "question");
        attributeWhenNotBlank(question, "uid", text(row, "iCommunity"));
        attributeWhenNotBlank(question, "male", text(row, "vcQuestionMale"));
        attributeWhenNotBlank(question, "female", text(row, "vcQuestionFemale"));
        attribute(question, "type", text(row, "vcQuestionType"));

        QSqlQuery &a = answerQuery.open(Sql::args(integer(row, "iQuestionID")));
        int m = 1;
        Sql::forEachRow(a, [&](QSqlQuery &answer) {
            const Node option = element(question, "option");
            attribute(option, "id", QStringLiteral("q%1o%2").arg(n).arg(m++));
            attributeWhenNotBlank(option, "male", text(answer, "vcMale"));
            attributeWhenNotBlank(option, "female", text(answer, "vcFemale"));
            attributeWhenNotBlank(option, "ifchecked", text(answer, "vcIfChecked"));
            attributeWhenNotBlank(option, "goto", text(answer, "vcGoto"));
            attributeWhenNotBlank(option, "scale", ScaleLookup::ScaleNameByKey(db, integer(answer, "iScaleID")));
        });
        answerQuery.close();
    }

    QSqlDatabase db;
    Prompts &prompts;
    XmlOutputDocument doc;
    // The writer's own walk: nobody else moves its queries while progress steps let events run.
    SchemeLevels levels;
    ReusedQuery targetInterpretations;
    Node root = 0;
    QStringList goalChoiceIds;
    ReusedQuery targetComparisons;
    ReusedQuery orMembers;
    // A list's members stay open while each member's answers are read, so members and plain
    // questions read their answers on queries of their own.
    ReusedQuery listMembers;
    ReusedQuery answers;
    ReusedQuery memberAnswers;
};

qint64 rowCount(const QSqlDatabase &db, const QString &statement)
{
    return Sql::scalar(db, statement).toLongLong();
}

}

namespace TestXmlWriter {

void WriteTestXml(const QSqlDatabase &db, Prompts &prompts, const QString &path)
{
    // Written straight to a temporary file beside path; a failure on the way leaves the file at
    // path as it was.
    Writer writer(db, prompts, path);
    writer.build();
    writer.save();
}

int estimateWork(const QSqlDatabase &db)
{
    const qint64 m = rowCount(db, QStringLiteral("select count(*) from motivations"));
    const qint64 t = rowCount(db, QStringLiteral("select count(*) from targets"));
    const qint64 g = rowCount(db, QStringLiteral("select count(*) from groups"));
    // The product outgrows an int on large tests long before the export itself would; the bar
    // only needs a maximum at least as large as the steps taken.
    const double work = 2.0 + 2.0 * m + 2.0 * m * t + 2.0 * double(m) * t * g;
    return work >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(work);
}

}
