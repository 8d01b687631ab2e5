/*
 * Exports a test held in the database as one XML document: scales first, then goals, then the
 * groups a respondent moves through. WriteTestXml creates a Writer, whose build walks the tables
 * from motivations down to targets, groups, questions and answers, adding elements as rows arrive,
 * and whose save then commits the result. Two things are kept in memory for the later passes: the
 * list of motivations, whose order ties the numbered groups together, and the scale names by key,
 * which the answers need. An exception during build skips save. estimateWork is separate and gives
 * an upper figure for the progress bar.
 */
#include "core/interchange/testxmlwriter.h"

#include "core/interchange/xmloutputdocument.h"

#include "core/flow/flownumbering.h"

#include "core/platform/textrules.h"
#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"
#include "core/store/enginequery.h"
#include "core/store/sql.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Node = XmlOutputDocument::Node;

// Only the Latin capitals: the option text of a goal group keeps its Cyrillic capitals.
QByteArray lowerLatin(QByteArrayView text)
{
    // Working on bytes is possible because the bytes of a multi-byte UTF-8 character lie outside
    // the range A to Z, so "ABC Цель" becomes "abc Цель" with the Cyrillic part untouched.
    QByteArray lowered = text.toByteArray();
    for (char &c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return lowered;
}

// Blank: no character above 32. In UTF-8 every byte of a longer character is above 127.
bool isBlank(QByteArrayView text)
{
    // The cast matters where char is signed: a byte of a Cyrillic letter would be negative there
    // and pass as blank. Empty text has no byte to fail the test, so it counts as blank too.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

QString toText(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// The rows of a motivation or a target that the walk comes back to, read once.
struct Motivation
{
    qint64 key;
    QByteArray name, text, condition;
};

// Holds copies of the columns, so a target can still be used after the statement that read it has
// moved on or been opened for another motivation.
struct Target
{
    qint64 key;
    QByteArray name, text;
};

// Good for one build: the motivations are appended to a member list that is not cleared, so a
// second call would write them twice. The element order of the document is the order in which the
// methods add nodes.
class Writer
{
public:
    // Members are initialised in the order of their declaration, not of this list. The statements
    // take the member db, so db has to stay declared ahead of them.
    Writer(const QSqlDatabase &database, Prompts &progress, const QString &path)
        : db(database)
        , prompts(progress)
        , doc(path)
        , motivationRows(db, QStringLiteral("select * from motivations"))
        , targetRows(db, QStringLiteral("select * from targets where iMotivationID=:1"))
        , groups(db, QStringLiteral("select * from groups where iTargetID=:1"))
        , questions(db, QStringLiteral("select * from questions where iGroupID=:1 order by iOrder"))
        , targetInterpretations(db, QStringLiteral("select * from interpretations where iTargetID = :1"))
        , targetComparisons(db, QStringLiteral("select * from comparsions where iTargetID = :targetID"))
        , orMembers(db, QStringLiteral("select * from comparsions where iOrComparsionID = :1"))
        , listMembers(db, QStringLiteral("select * from questions where iQListID = :1 order by iOrder"))
        , answers(db, QStringLiteral("select * from answers where iQuestionID = :1 order by iOrder"))
    {
    }

    // The order is binding. Scales come first because they fill scaleNames, which answers look up
    // later; the motivations must be read before the three passes that loop over them.
    void build()
    {
        root = doc.addRoot("test");
        writeScales();
        readMotivations();
        writeGoals();
        writeGoalGroupChoice();
        writeFlowPerMotivation();
    }

    void save() { doc.commit(); }

private:
    // The blank test decides just whether the attribute appears. A value that passes is written as
    // stored, with any spaces around it.
    void attributeWhenNotBlank(Node element, QByteArrayView name, QByteArrayView value)
    {
        if (!isBlank(value))
            doc.setAttribute(element, name, value);
    }

    Node element(Node parent, QByteArrayView name) { return doc.addElement(parent, name); }

    void writeScales()
    {
        EngineQuery scales(db, QStringLiteral("select * from scales"));
        scales.open();
        while (scales.next()) {
            // The answers name their scale by key; every scale is read here once for them.
            scaleNames.insert(scales.integer("iScaleID"), scales.text("vcScaleName").toByteArray());
            const Node scale = element(root, "scale");
            doc.setAttribute(scale, "name", scales.text("vcScaleName"));
            doc.setAttribute(scale, "caption", scales.text("vcScaleCaption"));
            doc.setAttribute(scale, "type", scales.text("vcScaleType"));
            attributeWhenNotBlank(scale, "scale-group", scales.text("vcScaleGroup"));
            writeRange(scale, scales, "high", "vcHighRangeMin", "vcHighRangeMax");
            writeRange(scale, scales, "avg", "vcAvgRangeMin", "vcAvgRangeMax");
            writeRange(scale, scales, "low", "vcLowRangeMin", "vcLowRangeMax");
            writeValueLines(scale, scales.text("vcScaleValuesList"));
        }
    }

    // The lines of a multi-line value, broken at CR, LF or CR LF; a final break adds no line.
    void writeValueLines(Node scale, QByteArrayView value)
    {
        // With "a\r\nb\n", the CR at 1 gives "a" and the LF after it is skipped, so start is 3;
        // the LF at 4 gives "b" and start becomes 5, the size, so nothing follows. An empty line
        // in the middle does give an empty element: "a\n\nb" makes three. Empty text makes none.
        qsizetype start = 0;
        const qsizetype size = value.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char c = value.at(i);
            if (c != '\r' && c != '\n')
                continue;
            doc.addText(element(scale, "value"), value.sliced(start, i - start));
            if (c == '\r' && i + 1 < size && value.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
        if (start < size)
            doc.addText(element(scale, "value"), value.sliced(start));
    }

    // Writes a range element when both bounds are present and differ. A range with a null bound,
    // or with equal bounds such as "5" and "5" or two empty texts, leaves no element at all.
    void writeRange(Node scale, const EngineQuery &q, const char *name, const char *minColumn, const char *maxColumn)
    {
        const int minIndex = q.column(minColumn);
        const int maxIndex = q.column(maxColumn);
        if (q.isNull(minIndex) || q.isNull(maxIndex))
            return;
        const QByteArray min = q.text(minIndex).toByteArray();
        const QByteArray max = q.text(maxIndex).toByteArray();
        // The bounds are compared as text, not as numbers, so "1" and "1.0" count as different and
        // the range is written.
        if (min == max)
            return;
        const Node range = element(scale, name);
        doc.setAttribute(range, "min", min);
        doc.setAttribute(range, "max", max);
    }

    // Reads the motivations once, so that the goals, the choice options and the goal choice groups
    // are all written in the same order. The group numbers are positions in this list, not
    // database keys.
    void readMotivations()
    {
        motivationRows.open();
        while (motivationRows.next())
            motivations.push_back({motivationRows.integer("iMotivationID"),
                                   motivationRows.text("vcMotivationName").toByteArray(),
                                   motivationRows.text("vcMotivationText").toByteArray(),
                                   motivationRows.text("vcIfChecked").toByteArray()});
    }

    // Returns a reference to the shared member targets, which the next call clears and refills. A
    // caller must finish with one motivation's targets before asking for another's, as both loops
    // over the motivations do.
    const std::vector<Target> &targetsOf(const Motivation &m)
    {
        targets.clear();
        targetRows.open(m.key);
        while (targetRows.next())
            targets.push_back({targetRows.integer("iTargetID"), targetRows.text("vcTargetName").toByteArray(),
                               targetRows.text("vcTargetText").toByteArray()});
        return targets;
    }

    // A motivation becomes a goalgroup with its targets inside, or a bare goal under the root when
    // isLoneGoal finds that the group would add nothing. A motivation without targets still gets
    // its goalgroup, left empty, so it is not lost.
    void writeGoals()
    {
        for (const Motivation &m : motivations) {
            const std::vector<Target> &ts = targetsOf(m);
            if (isLoneGoal(m, ts)) {
                writeGoal(root, ts.front());
                continue;
            }
            const Node group = element(root, "goalgroup");
            doc.setAttribute(group, "name", m.name);
            doc.setAttribute(group, "caption", m.text);
            prompts.ProgressStep();
            for (const Target &t : ts)
                writeGoal(group, t);
        }
    }

    // One target whose text is the motivation's, letter case aside, and whose name is the
    // motivation's: the goal choice names the motivation, so a lone goal of another name would
    // leave it pointing at nothing, and the motivation's name would be lost on the way back in.
    static bool isLoneGoal(const Motivation &m, const std::vector<Target> &ts)
    {
        // The size test must stay first, since front() may not be called on an empty vector. The
        // texts are decoded to QString so that case is ignored for Cyrillic letters as well, while
        // the names must match byte for byte.
        return ts.size() == 1
               && QString::compare(toText(ts.front().text), toText(m.text), Qt::CaseInsensitive) == 0
               && ts.front().name == m.name;
    }

    void writeGoal(Node parent, const Target &target)
    {
        const Node goal = element(parent, "goal");
        doc.setAttribute(goal, "name", target.name);
        doc.setAttribute(goal, "caption", target.text);
        writeInterpretations(goal, target);
        writeComparisons(goal, target.key);
    }

    // The interpretation element is created at the first row, with 0 meaning not made yet, so a
    // goal without interpretations gets no empty element.
    void writeInterpretations(Node goal, const Target &target)
    {
        EngineQuery &q = targetInterpretations;
        q.open(target.key);
        Node interpretation = 0;
        while (q.next()) {
            if (!interpretation)
                interpretation = element(goal, "interpretation");
            const QString type = toText(q.text("vcType"));
            const QString name = TextRules::trimmed(type);
            // The type comes from the data and becomes an element name, so it is checked before
            // use. A type that cannot be one stops the export with an error naming the goal,
            // before anything is saved.
            if (!XmlOutputDocument::isElementName(name))
                throw OperationError(
                    QStringLiteral("Тип интерпретации \"%1\" цели \"%2\" не может быть именем элемента XML")
                        .arg(type, toText(target.text)));
            // The element keeps the letter case of the stored type: "Calc" gives an element Calc,
            // filled in like calc because the tests below ignore case. Other valid types give an
            // element without content.
            const Node item = doc.addElement(interpretation, name.toUtf8());
            // The type test uses the stored value: a type with blanks around it stays bare.
            if (type.compare(QLatin1String("calc"), Qt::CaseInsensitive) == 0) {
                writeCalc(item, q);
            } else if (type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) {
                writeText(item, q);
            } else if (type.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0) {
                doc.addText(item, q.text("vcText"));
            }
        }
    }

    void writeCalc(Node item, const EngineQuery &row)
    {
        doc.setAttribute(item, "name", row.text("vcName"));
        doc.setAttribute(item, "func", row.text("vcFunc"));
        doc.setAttribute(item, "args", row.text("vcArgs"));
    }

    void writeText(Node item, const EngineQuery &row)
    {
        doc.setAttribute(item, "mark_scale", row.text("vcMarkScale"));
        doc.setAttribute(item, "visible", row.text("vcVisible"));
        doc.addText(item, row.text("vcText"));
    }

    void writeCompare(Node parent, const EngineQuery &row)
    {
        const Node compare = element(parent, "compare");
        doc.setAttribute(compare, "evaluate", row.text("vcEvaluate"));
        doc.setAttribute(compare, "yes", row.text("vcYes"));
        doc.setAttribute(compare, "no", row.text("vcNo"));
    }

    // Turns the flat rows of a target into a small tree, with the node type choosing the element.
    // As with interpretations, the parent element appears only once there is a row to put in it.
    void writeComparisons(Node goal, qint64 targetKey)
    {
        EngineQuery &q = targetComparisons;
        q.open(targetKey);
        Node comparison = 0;
        while (q.next()) {
            if (!comparison)
                comparison = element(goal, "comparison");
            switch (q.integer("iNodeType")) {
            case 5: writeCalc(element(comparison, "calc"), q); break;
            case 6: writeText(element(comparison, "text"), q); break;
            case 9: writeCompare(comparison, q); break;
            case 7: {
                // The members are read through a statement of their own because q is still in the
                // middle of the target's rows. They are written as compare elements without a look
                // at their node type, and an "or" without members stays as an empty element.
                const Node orNode = element(comparison, "or");
                // An "or" holds whatever rows point at it, members by their link alone.
                orMembers.open(q.integer("iComparsionID"));
                while (orMembers.next())
                    writeCompare(orNode, orMembers);
                break;
            }
            default:
                // Members of an "or" (8) appear only inside it; unknown kinds not at all.
                break;
            }
        }
    }

    // Writes the first group, which asks for the motivation. Each option jumps to the goal choice
    // group of the same position, and writeFlowPerMotivation must give its groups the same ids for
    // the jumps to land.
    void writeGoalGroupChoice()
    {
        const Node group = element(root, "group");
        doc.setAttribute(group, "id", FlowNumbering::motivationChoiceId().toUtf8());
        const Node question = element(group, "question");
        doc.setAttribute(question, "male", FlowNumbering::motivationChoiceQuestion().toUtf8());
        doc.setAttribute(question, "type", "single");
        prompts.ProgressStep();

        // k counts from 1 for the option ids and goalChoiceId from 0: the first motivation gets
        // option q1o1 and a jump to goalChoiceId(0), the second q1o2 and goalChoiceId(1).
        int k = 1;
        for (const Motivation &m : motivations) {
            const Node option = element(question, "option");
            doc.setAttribute(option, "id", "q1o" + number(k));
            doc.setAttribute(option, "male", lowerLatin(m.text));
            doc.setAttribute(option, "goto", FlowNumbering::goalChoiceId(k - 1).toUtf8());
            // A motivation made in the editor never gets the hidden condition: without it the
            // runner could not set the current goal, and the document could not be read back.
            doc.setAttribute(option, "ifchecked",
                             isBlank(m.condition) ? FlowNumbering::currentGoalCondition(toText(m.name)).toUtf8() : m.condition);
            ++k;
        }
    }

    // For each motivation, writes the group that chooses among its targets, then the content
    // groups of those targets in the same order. The two loops are separate so that the choice
    // group stands ahead of the content it leads to.
    void writeFlowPerMotivation()
    {
        int index = 0;
        for (const Motivation &m : motivations) {
            const Node choice = element(root, "group");
            // The index starts at 0 and follows the list of motivations, matching k - 1 in
            // writeGoalGroupChoice. Skipping a motivation in one loop but not in the other would
            // send the jumps to the wrong groups.
            doc.setAttribute(choice, "id", FlowNumbering::goalChoiceId(index++).toUtf8());
            const std::vector<Target> &ts = targetsOf(m);
            const Node question = element(choice, "question");
            doc.setAttribute(question, "type", "single");

            int position = 1;
            for (const Target &target : ts) {
                const Node option = element(question, "option");
                doc.setAttribute(option, "id", "q1o" + number(position++));
                doc.setAttribute(option, "male", target.text);
                doc.setAttribute(option, "ifchecked", FlowNumbering::currentGoalCondition(toText(target.name)).toUtf8());
                groups.open(target.key);
                // The option leads to the first group the statement yields for the target; the
                // target's other groups are not named here. A target without groups gets an option
                // with no goto.
                if (groups.next())
                    doc.setAttribute(option, "goto", groups.text("vcGroupCaption"));
                // Just one row was read, so the statement is closed by hand before it is opened
                // again for the next target.
                groups.close();
            }

            for (const Target &target : ts) {
                groups.open(target.key);
                while (groups.next())
                    writeContentGroup(groups);
                prompts.ProgressStep();
            }
            prompts.ProgressStep();
        }
    }

    // Receives the groups statement itself, standing on the current row, so nothing called from
    // here may open or advance groups. Questions, list members and answers each use another
    // statement.
    void writeContentGroup(const EngineQuery &g)
    {
        const Node group = element(root, "group");
        doc.setAttribute(group, "id", g.text("vcGroupCaption"));
        attributeWhenNotBlank(group, "male", g.text("vcGroupName"));
        if (g.integer("iCanExitFlag") == 1)
            doc.setAttribute(group, "testend", "1");
        attributeWhenNotBlank(group, "custom_name", g.text("vcGroupText"));

        questions.open(g.integer("iGroupID"));
        // Lists take a number as well as questions: if a list comes first, the question after it
        // is number 2 and its options start at q2o1.
        int n = 1;
        while (questions.next()) {
            if (questions.truth("bList"))
                writeList(group, questions);
            else
                writeQuestion(group, questions, n);
            ++n;
        }
        prompts.ProgressStep();
    }

    // The list's members have their own statement, since questions still stands on the list's row.
    // Their numbering starts again at 1, so the first member's options are q1o1, q1o2 and so on,
    // whatever the list's place in the group.
    void writeList(Node group, const EngineQuery &row)
    {
        const Node list = element(group, "list");
        attributeWhenNotBlank(list, "male", row.text("vcQuestionMale"));
        attributeWhenNotBlank(list, "female", row.text("vcQuestionFemale"));
        doc.setAttribute(list, "type", row.text("vcQuestionType"));
        listMembers.open(row.integer("iQuestionID"));
        int p = 1;
        while (listMembers.next())
            writeQuestion(list, listMembers, p++);
    }

    // Serves both the questions of a group and the members of a list. They can share the answers
    // statement because it is read to the end here before the next question opens it.
    void writeQuestion(Node parent, const EngineQuery &row, int n)
    {
        const Node question = element(parent, "question");
        attributeWhenNotBlank(question, "uid", row.text("iCommunity"));
        attributeWhenNotBlank(question, "male", row.text("vcQuestionMale"));
        attributeWhenNotBlank(question, "female", row.text("vcQuestionFemale"));
        doc.setAttribute(question, "type", row.text("vcQuestionType"));

        answers.open(row.integer("iQuestionID"));
        const QByteArray codeStart = 'q' + number(n) + 'o';
        int m = 1;
        while (answers.next()) {
            const Node option = element(question, "option");
            doc.setAttribute(option, "id", codeStart + number(m++));
            attributeWhenNotBlank(option, "male", answers.text("vcMale"));
            attributeWhenNotBlank(option, "female", answers.text("vcFemale"));
            attributeWhenNotBlank(option, "ifchecked", answers.text("vcIfChecked"));
            attributeWhenNotBlank(option, "goto", answers.text("vcGoto"));
            // The stored scale key is replaced by the scale's name. A key that is not among the
            // scales gives an empty value, and the attribute is then left out.
            attributeWhenNotBlank(option, "scale", scaleNames.value(answers.integer("iScaleID")));
        }
    }

    QSqlDatabase db;
    Prompts &prompts;
    XmlOutputDocument doc;
    Node root = 0;
    // The walk's own statements: nobody else moves them while progress steps let events run. A
    // statement is open only while its rows are read, so the nested walks each have their own.
    EngineQuery motivationRows;
    EngineQuery targetRows;
    EngineQuery groups;
    EngineQuery questions;
    EngineQuery targetInterpretations;
    EngineQuery targetComparisons;
    EngineQuery orMembers;
    EngineQuery listMembers;
    EngineQuery answers;
    std::vector<Motivation> motivations;
    std::vector<Target> targets;
    QHash<qint64, QByteArray> scaleNames;
};

qint64 rowCount(const QSqlDatabase &db, const QString &statement)
{
    return Sql::scalar(db, statement).toLongLong();
}

}

namespace TestXmlWriter {

// Build must finish before save, which commits the document; an exception from build passes to the
// caller with nothing committed.
void WriteTestXml(const QSqlDatabase &db, Prompts &prompts, const QString &path)
{
    // Written straight to a temporary file beside path; a failure on the way leaves the file at
    // path as it was.
    Writer writer(db, prompts, path);
    writer.build();
    writer.save();
}

// Gives a ceiling, not a count. With 2 motivations, 3 targets and 10 groups it returns 2 + 4 + 12
// + 120 = 138, while the export takes at most 18 steps: 2 for goal groups, 1 for the choice group,
// 10 for content groups, 3 for targets and 2 for motivations.
int estimateWork(const QSqlDatabase &db)
{
    const qint64 m = rowCount(db, QStringLiteral("select count(*) from motivations"));
    const qint64 t = rowCount(db, QStringLiteral("select count(*) from targets"));
    const qint64 g = rowCount(db, QStringLiteral("select count(*) from groups"));
    // The product outgrows an int on large tests long before the export itself would; the bar
    // only needs a maximum at least as large as the steps taken.
    const double work = 2.0 + 2.0 * m + 2.0 * m * t + 2.0 * double(m) * t * g;
    // The limit is tested while the value is still a double, because converting a double too large
    // for an int is undefined behaviour.
    return work >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(work);
}

}
