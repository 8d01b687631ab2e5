/*
 * Fills a database with SQL rows, has the XML writer export it and compares what a separate parser
 * reads back with the expected elements. Cases about structure go through exportDocument(): the
 * writer produces the windows-1251 file, xmllint hands it on as UTF-8, readDocument() builds a
 * tree and render() flattens parts of it into lines that are compared at once. Cases about exact
 * characters look at the file's bytes or ask xmllint for a single XPath value. SmallTest serves
 * the whole-file checks, while OneOfEach is a frame in which a case changes a few rows. The
 * allocation counters have to be installed before libxml2 is first used.
 */
#include "core/interchange/testxmlwriter.h"
#include "core/editor/tmotivationcontroller.h"
#include "controllerfixture.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "testfolder.h"

#include <QDir>
#include <QSqlQuery>
#include <QProcess>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QtTest>

#include <libxml/xmlmemory.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

// libxml2's allocations, counted: what an export leaves behind grows with every export.
namespace LiveXmlMemory {
// Counts the blocks held at the moment, not their bytes. A failed allocation is not counted,
// because no release would ever follow it.
std::atomic<long> blocks{0};
void *allocate(size_t size)
{
    void *p = std::malloc(size);
    if (p)
        ++blocks;
    return p;
}
// Only a call with a null pointer creates a block, as realloc then acts like malloc. Growing or
// moving an existing block leaves the count alone: allocate, resize twice and release gives 1, 1,
// 1, 0.
void *reallocate(void *p, size_t size)
{
    void *q = std::realloc(p, size);
    if (!p && q)
        ++blocks;
    return q;
}
// Freeing null is legal and gives nothing back, so it must not lower the count.
void release(void *p)
{
    if (p)
        --blocks;
    std::free(p);
}
// strdup takes its memory from malloc, and the copy later comes back through release(); without
// counting it here the balance would drop below what is really held.
char *duplicate(const char *text)
{
    char *copy = strdup(text);
    if (copy)
        ++blocks;
    return copy;
}
}

namespace {

// The exported document as read back: libxml2 (xmllint) parses the windows-1251 file and hands
// it on as UTF-8, which the test walks into this small tree.
struct Element
{
    QString name;
    // A list and not a map, because the order of the attributes is part of what the cases compare.
    QList<QPair<QString, QString>> attributes;
    // Stays empty for an element that has child elements, even if there was layout between them.
    QString text;
    // Held by value, so an element owns its whole subtree. The pointers that all() and group()
    // return are valid only while that tree lives and is not changed.
    QList<Element> children;

    // Looks at direct children only. On the root this separates a lone goal from one inside a
    // goalgroup, which can be reached only through its parent.
    QList<const Element *> all(const QString &childName) const
    {
        QList<const Element *> found;
        for (const Element &child : children)
            if (child.name == childName)
                found << &child;
        return found;
    }
    // Returns the first match among the direct children, or null when no group has this id; a case
    // can therefore use the pointer itself as the check that a group was written.
    const Element *group(const QString &id) const
    {
        for (const Element *g : all(QStringLiteral("group")))
            if (g->attribute(QStringLiteral("id")) == id)
                return g;
        return nullptr;
    }
    // A missing attribute and an empty one both give an empty string. Where the difference
    // matters, compare the number of attributes or the rendered line, in which an empty attribute
    // shows as key="".
    QString attribute(const QString &key) const
    {
        for (const auto &[k, v] : attributes)
            if (k == key)
                return v;
        return QString();
    }
};

// One line per element, indented by depth: name, attributes in document order, then "| text".
QStringList render(const Element &e, int depth = 0)
{
    // Two blanks per level: an option in a question in a group starts with four. Values go in
    // without escaping, since the lines are only compared and never parsed.
    QString line = QString(depth * 2, QLatin1Char(' ')) + e.name;
    for (const auto &[k, v] : e.attributes)
        line += QStringLiteral(" %1=\"%2\"").arg(k, v);
    if (!e.text.isEmpty())
        line += QStringLiteral(" | ") + e.text;
    QStringList lines{line};
    for (const Element &child : e.children)
        lines << render(child, depth + 1);
    return lines;
}

// Every element starts again at depth 0, so the expected lines do not depend on where the elements
// sit in the document.
QStringList render(const QList<const Element *> &elements)
{
    QStringList lines;
    for (const Element *e : elements)
        lines << render(*e);
    return lines;
}

// A missing tool, a non-zero exit code or more than 30 seconds ends the whole test program, not
// just the current case. xmllint returns non-zero for a document that is not well-formed, so each
// case that reads its export back checks that too.
QByteArray xmllint(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("xmllint %s failed: %s", qPrintable(arguments.join(' ')), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// Keeps a stack of the elements still open. A start tag pushes one; an end tag pops it, now
// complete, and appends it to its parent, so siblings stay in document order. The element popped
// when nothing else is open is the root.
Element readDocument(const QString &path)
{
    QXmlStreamReader reader(xmllint({QStringLiteral("--encode"), QStringLiteral("UTF-8"), path}));
    QList<Element> stack;
    Element root;
    // atEnd() is also true after a parse error, so the loop cannot hang on a broken document;
    // hasError() below tells the two endings apart.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Element e;
            e.name = reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                e.attributes << qMakePair(a.name().toString(), a.value().toString());
            stack << e;
        } else if (reader.isCharacters()) {
            // Text may arrive in several pieces and is therefore appended. Characters outside the
            // root element have no owner and are dropped.
            if (!stack.isEmpty())
                stack.last().text += reader.text();
        } else if (reader.isEndElement()) {
            Element e = stack.takeLast();
            // Between child elements there is only layout.
            if (!e.children.isEmpty())
                e.text.clear();
            if (stack.isEmpty())
                root = e;
            else
                stack.last().children << e;
        }
    }
    if (reader.hasError())
        qFatal("unreadable export: %s", qPrintable(reader.errorString()));
    return root;
}

// The value of an XPath string expression, as libxml2 reads it from the file.
QString xpathString(const QString &path, const QString &expression)
{
    // string() turns any XPath result into text, so an expression like count(...) works as well as
    // a path. A path that matches nothing gives an empty string, not an error.
    QByteArray value = xmllint({QStringLiteral("--xpath"), QStringLiteral("string(%1)").arg(expression), path});
    // xmllint ends what it prints with a line break of its own.
    if (value.endsWith('\n'))
        value.chop(1);
    // Just one line break was cut off above and nothing is trimmed, so breaks and blanks at the
    // end of the value itself are still there to be compared.
    return QString::fromUtf8(value);
}

// A small test with a bit of everything; the hand-written expected_small.xml is its export.
const char *const SmallTest =
    "insert into scales (iScaleID, vcScaleName, vcScaleCaption, vcScaleType, vcHighRangeMin, vcHighRangeMax,"
    " vcAvgRangeMin, vcAvgRangeMax, vcLowRangeMin, vcLowRangeMax, vcScaleValuesList)"
    " values (1, 'Ш1', 'Шкала', 'range', '7', '10', '5', '5', '', '3', 'раз' || char(13, 10) || 'два');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked)"
    " values (1, 'Работа', 'job', 'current_goal:job');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (2, 'Hobby Хобби', 'hobby');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'работа', 'job');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (20, 2, 'Чтение', 'read');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (21, 2, 'Спорт', 'sport');"
    "insert into interpretations (iTargetID, vcType, vcMarkScale, vcVisible, vcText)"
    " values (10, 'text', 'Ш1', '1', 'Хорошо & <ладно>');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcEvaluate, vcYes, vcNo)"
    " values (1, 20, 9, 'a>b', 'да|ага', 'нет');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType) values (2, 20, 7);"
    "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcEvaluate, vcYes, vcNo)"
    " values (3, 20, 2, 8, 'x', 'y', 'z');"
    "insert into groups (iGroupID, iTargetID, vcGroupCaption, vcGroupName, vcGroupText, iCanExitFlag)"
    " values (100, 10, '2000', 'Инструкция', 'Заголовок', 1);"
    "insert into groups (iGroupID, iTargetID, vcGroupCaption, vcGroupName, vcGroupText, iCanExitFlag)"
    " values (200, 20, '2001', NULL, '', 0);"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionFemale, vcQuestionType, iCommunity)"
    " values (1000, 100, 1, 'Вопрос?', '', 'single', 0);"
    "insert into answers (iQuestionID, iOrder, vcMale, vcGoto, iScaleID) values (1000, 1, 'Да', '2001', 1);"
    "insert into answers (iQuestionID, iOrder, vcMale, vcFemale, vcIfChecked) values (1000, 2, 'Нет', 'Нет!', 'k:v');"
    "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale, vcQuestionType)"
    " values (2000, 200, 1, 1, 'Список', 'enum');"
    "insert into questions (iQuestionID, iGroupID, iQListID, iOrder, vcQuestionMale)"
    " values (2001, -1, 2000, 1, 'Пункт');"
    "insert into answers (iQuestionID, iOrder, vcMale) values (2001, 1, 'Вариант');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType)"
    " values (2002, 200, 2, 'Ещё', 'value');"
    "insert into answers (iQuestionID, iOrder, vcMale, vcFemale, iScaleID) values (2002, 1, '', 'Она', -1)";

// One motivation with one target (text differs, so a goal group) holding one group 2000 with one
// question 1000 and one answer: the frame that the row-level cases below change.
const char *const OneOfEach =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'M', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'T', 't');"
    "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (100, 10, '2000');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType) values (1000, 100, 1, 'single');"
    "insert into answers (iAnswerID, iQuestionID, iOrder) values (1, 1000, 1)";

}

// Each case loads its rows, exports and compares. init() and cleanup() run around every row of a
// data table, so the rows of one table can all use the same keys.
class TestExportXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matchesHandWrittenFile();
    void emptyDatabaseGivesOnlyTheGoalGroupChoice();
    void loneGoalOrGoalGroup_data();
    void loneGoalOrGoalGroup();
    void choiceGroupsAndContentGroupsInFlowOrder();
    void ranges_data();
    void ranges();
    void valueLines_data();
    void valueLines();
    void blankMeansCharactersUpTo32_data();
    void blankMeansCharactersUpTo32();
    void groupAndQuestionAttributes_data();
    void groupAndQuestionAttributes();
    void optionCodesCountListsAsOneRow();
    void answerScale_data();
    void answerScale();
    void interpretations_data();
    void interpretations();
    void unusableInterpretationTypeFailsAndWritesNothing_data();
    void unusableInterpretationTypeFailsAndWritesNothing();
    void comparisons_data();
    void comparisons();
    void valuesSurviveEscapingLineBreaksAndCodePage();
    void controlCharactersXmlCannotCarryAreLeftOut();
    void storedBytesComeOutAsTheDatabaseReadsThem_data();
    void storedBytesComeOutAsTheDatabaseReadsThem();
    void exportsLeaveNoLibxmlMemoryBehind();
    void fullDiskFailsAndLeavesNoFile();
    void progressStepsAndEstimate();
    void missingFolderFailsAndLeavesNoFile();

private:
    QString db() const { return m_folder->databasePath(); }
    QString out() const { return m_folder->file(QStringLiteral("export.xml")); }
    // Takes several statements separated by semicolons, and has to run before the case's export,
    // which reads the database as it is at that moment.
    void load(const QString &script)
    {
        TestFolder::exec(db(), script);
    }
    // A failure of the writer reaches the case as an exception, while a file that cannot be read
    // back ends the program. The returned tree has to be kept in a variable as long as pointers
    // into it are used.
    Element exportDocument()
    {
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
        return readDocument(out());
    }
    // Lets a case show that a failed export leaves no file of its own beside the database. The
    // entries come sorted by name, so the expected lists are in that order.
    QStringList folderEntries() const { return QDir(m_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    // Owns what the three raw pointers refer to; they are set anew in init() and must not be used
    // after cleanup().
    std::unique_ptr<ControllerFixture> m_fixture;
    TestFolder *m_folder = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    TMotivationController *m_c = nullptr;
};

// xmlMemSetup() takes the free function first, then malloc, realloc and strdup. A block allocated
// before this call would lower the count when released without ever having raised it.
void TestExportXml::initTestCase()
{
    // Before libxml2 is first used in this process, so that every block passes through here.
    xmlMemSetup(LiveXmlMemory::release, LiveXmlMemory::allocate, LiveXmlMemory::reallocate, LiveXmlMemory::duplicate);
}

// No script is passed to the fixture, so each case brings the rows it needs through load().
void TestExportXml::init()
{
    m_fixture = std::make_unique<ControllerFixture>();
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
}

void TestExportXml::cleanup()
{
    m_fixture.reset();
}

// Motivation 1 of SmallTest has one target with the same name and a text that differs only in
// case, so it becomes a lone goal; motivation 2 has two targets and becomes a goal group. The
// average range has equal bounds and the low range an empty minimum. One group holds a list with a
// member question, and the last answer has an empty male text and the scale key -1.
void TestExportXml::matchesHandWrittenFile()
{
    load(SmallTest);
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());

    QFile expectedFile(QStringLiteral(KV_TEST_DATA "/export/expected_small.xml"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    QFile actualFile(out());
    QVERIFY(actualFile.open(QIODevice::ReadOnly));
    const QByteArray expected = expectedFile.readAll();
    const QByteArray actual = actualFile.readAll();
    // Line by line first, so a difference shows where it is.
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Split at LF only, so a CR stays at the end of its line and a wrong kind of line break shows
    // up as a difference.
    const QList<QByteArray> actualLines = actual.split('\n');
    // Compared as hex because windows-1251 bytes would be unreadable in a failure message.
    for (qsizetype i = 0; i < qMin(expectedLines.size(), actualLines.size()); ++i)
        QCOMPARE(actualLines.at(i).toHex(' '), expectedLines.at(i).toHex(' '));
    // The loop stops at the end of the shorter file; this comparison catches lines missing or
    // added after that point.
    QCOMPARE(actual, expected);
}

// Group 1 is written even without a motivation, and then has a question but no option. The scale's
// caption and type appear as empty attributes although the row sets neither.
void TestExportXml::emptyDatabaseGivesOnlyTheGoalGroupChoice()
{
    load(QStringLiteral("insert into scales (vcScaleName) values ('s')"));
    const Element doc = exportDocument();
    QCOMPARE(render(doc), (QStringList{
        "test",
        "  scale name=\"s\" caption=\"\" type=\"\"",
        "  group id=\"1\"",
        "    question male=\"Выберите, пожалуйста, интересующую Вас сферу:\" type=\"single\"",
    }));
    // The one step is the goal-group choice; writing a scale does not count as a step.
    QCOMPARE(m_prompts->progressSteps, 1);
}

// A motivation becomes a plain goal when it has exactly one target, whose text matches regardless
// of case and whose name matches exactly. The other rows all give a goalgroup, even the one with
// no target. Ignoring case has to work for Cyrillic as well as Latin, hence "рАБОТА jOB".
void TestExportXml::loneGoalOrGoalGroup_data()
{
    QTest::addColumn<QString>("targets");
    QTest::addColumn<QStringList>("content");

    // Each filled statement keeps its final semicolon, so two of them can be joined and appended
    // to the motivation's own insert.
    const QString target = QStringLiteral(
        "insert into targets (iMotivationID, vcTargetText, vcTargetName) values (1, '%1', '%2');");
    QTest::newRow("same text and name") << target.arg("Работа Job", "m")
                                        << QStringList{"goal name=\"m\" caption=\"Работа Job\""};
    QTest::newRow("case differs, Cyrillic and Latin") << target.arg("рАБОТА jOB", "m")
                                                      << QStringList{"goal name=\"m\" caption=\"рАБОТА jOB\""};
    // The goal choice names the motivation: a lone goal of another name would leave it pointing
    // at nothing.
    QTest::newRow("same text, another name") << target.arg("Работа Job", "t1")
                                             << QStringList{"goalgroup name=\"m\" caption=\"Работа Job\"",
                                                            "  goal name=\"t1\" caption=\"Работа Job\""};
    QTest::newRow("same text, name differs in case") << target.arg("Работа Job", "M")
                                                     << QStringList{"goalgroup name=\"m\" caption=\"Работа Job\"",
                                                                    "  goal name=\"M\" caption=\"Работа Job\""};
    QTest::newRow("other text") << target.arg("Работа", "t1")
                                << QStringList{"goalgroup name=\"m\" caption=\"Работа Job\"",
                                               "  goal name=\"t1\" caption=\"Работа\""};
    QTest::newRow("two targets of the same text") << target.arg("Работа Job", "t1") + target.arg("Работа Job", "t2")
                                                  << QStringList{"goalgroup name=\"m\" caption=\"Работа Job\"",
                                                                 "  goal name=\"t1\" caption=\"Работа Job\"",
                                                                 "  goal name=\"t2\" caption=\"Работа Job\""};
    QTest::newRow("no target") << QString() << QStringList{"goalgroup name=\"m\" caption=\"Работа Job\""};
}

void TestExportXml::loneGoalOrGoalGroup()
{
    QFETCH(QString, targets);
    QFETCH(QStringList, content);
    load(QStringLiteral("insert into motivations (iMotivationID, vcMotivationText, vcMotivationName)"
                        " values (1, 'Работа Job', 'm');") + targets);
    const Element doc = exportDocument();
    // Both kinds are collected from the root only. A goal inside a group appears as an indented
    // line below its goalgroup, so choosing the wrong one of the two forms changes the result.
    QStringList goals = render(doc.all(QStringLiteral("goal"))) + render(doc.all(QStringLiteral("goalgroup")));
    QCOMPARE(goals, content);
    // A lone goal still gets its goal choice group.
    QVERIFY(doc.group(QStringLiteral("1101")));
}

// The groups follow the path a respondent takes: group 1 chooses the motivation, then each
// motivation has its goal choice followed by the content groups of its targets. An option of group
// 1 leads to a goal choice, and an option there leads to the first content group of its target:
// target 10 has 2005 and 2006, so goto is 2005. Target 11 has no groups, so its option carries no
// goto.
void TestExportXml::choiceGroupsAndContentGroupsInFlowOrder()
{
    load(QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked)"
        " values (1, 'ABC Где XYZ Ёж', 'm1', 'current_goal:m1');"
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked)"
        " values (2, 'Zz', 'm2', ' ' || char(9));"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'First', 'f');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Empty', 'e');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (20, 2, 'Other', 'o');"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (100, 10, '2005');"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (101, 10, '2006');"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (200, 20, '2007')"));
    const Element doc = exportDocument();

    QStringList ids;
    for (const Element *g : doc.all(QStringLiteral("group")))
        ids << g->attribute(QStringLiteral("id"));
    // The target without groups adds no content group.
    QCOMPARE(ids, (QStringList{"1", "1101", "2005", "2006", "1102", "2007"}));

    // Only Latin letters are lowered in these texts: "ABC Где XYZ Ёж" becomes "abc Где xyz Ёж".
    // The goal options further down keep their capitals, as "First" shows.
    QCOMPARE(render(*doc.group("1")), (QStringList{
        "group id=\"1\"",
        "  question male=\"Выберите, пожалуйста, интересующую Вас сферу:\" type=\"single\"",
        "    option id=\"q1o1\" male=\"abc Где xyz Ёж\" goto=\"1101\" ifchecked=\"current_goal:m1\"",
        // A blank condition (a motivation made in the editor) names the goal group itself.
        "    option id=\"q1o2\" male=\"zz\" goto=\"1102\" ifchecked=\"current_goal:m2\"",
    }));
    // Here ifchecked stands before goto, while the options of group 1 have them the other way
    // round. render() keeps the order of the file, so both orders are fixed by these lines.
    QCOMPARE(render(*doc.group("1101")), (QStringList{
        "group id=\"1101\"",
        "  question type=\"single\"",
        "    option id=\"q1o1\" male=\"First\" ifchecked=\"current_goal:f\" goto=\"2005\"",
        "    option id=\"q1o2\" male=\"Empty\" ifchecked=\"current_goal:e\"",
    }));
    QCOMPARE(render(*doc.group("1102")), (QStringList{
        "group id=\"1102\"",
        "  question type=\"single\"",
        "    option id=\"q1o1\" male=\"Other\" ifchecked=\"current_goal:o\" goto=\"2007\"",
    }));
}

// The bounds are compared as plain text. The range is left out when a bound is NULL or both are
// equal, so 5 to 5 and empty to empty give nothing. One empty bound is enough of a difference, and
// so is 'a' against 'A'. Nothing is trimmed before writing.
void TestExportXml::ranges_data()
{
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("equal") << "'5', '5'" << QStringList{};
    QTest::newRow("both empty") << "'', ''" << QStringList{};
    QTest::newRow("min NULL") << "NULL, '5'" << QStringList{};
    QTest::newRow("max NULL") << "'5', NULL" << QStringList{};
    QTest::newRow("both NULL") << "NULL, NULL" << QStringList{};
    QTest::newRow("empty min") << "'', '5'" << QStringList{"  high min=\"\" max=\"5\""};
    QTest::newRow("case differs") << "'a', 'A'" << QStringList{"  high min=\"a\" max=\"A\""};
    QTest::newRow("written as stored") << "' 1', '9 '" << QStringList{"  high min=\" 1\" max=\"9 \""};
}

void TestExportXml::ranges()
{
    QFETCH(QString, bounds);
    QFETCH(QStringList, written);
    load(QStringLiteral("insert into scales (vcScaleName, vcScaleCaption, vcScaleType, vcHighRangeMin, vcHighRangeMax)"
                        " values ('s', 'c', 't', %1)").arg(bounds));
    const Element doc = exportDocument();
    // The scale itself is expected in every row, whatever its bounds; the table adds only the
    // child line, already indented by one level.
    QCOMPARE(render(doc.all(QStringLiteral("scale"))), QStringList{"scale name=\"s\" caption=\"c\" type=\"t\""} + written);
}

// CR LF is one break, and so is a lone CR or a lone LF. A break ends a line and does not start
// another: "a" with a final break gives one value, a break on its own gives one empty value, and
// an empty list gives none.
void TestExportXml::valueLines_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("CR LF, CR and LF") << "'a' || char(13, 10) || 'b' || char(13) || 'c' || char(10) || 'd'"
                                      << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty line between breaks") << "'a' || char(10, 10) || 'b'" << QStringList{"a", "", "b"};
    QTest::newRow("empty line between CR LF") << "'a' || char(13, 10, 13, 10) || 'b'" << QStringList{"a", "", "b"};
    QTest::newRow("final break adds none") << "'a' || char(13, 10)" << QStringList{"a"};
    QTest::newRow("break alone") << "char(10)" << QStringList{""};
    QTest::newRow("blanks kept") << "' a ' || char(10) || '  '" << QStringList{" a ", "  "};
    QTest::newRow("empty") << "''" << QStringList{};
    QTest::newRow("NULL") << "NULL" << QStringList{};
}

void TestExportXml::valueLines()
{
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    load(QStringLiteral("insert into scales (vcScaleName, vcScaleValuesList) values ('s', %1)").arg(list));
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
    // The number has to be checked first. A value that is missing reads as an empty string, just
    // like one that is there and empty, so the loop below could not tell them apart.
    QCOMPARE(xpathString(out(), "count(/test/scale/value)").toInt(), values.size());
    // XPath positions start at 1 and the list at 0, hence the shift by one.
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(xpathString(out(), QStringLiteral("/test/scale/value[%1]").arg(i + 1)), values.at(i));
}

// A value is blank when it has no character above U+0020, which includes tabs, line breaks and
// other controls. Blank values count as absent. The no-break space is 160 and therefore written,
// and a text with blanks around it keeps them.
void TestExportXml::blankMeansCharactersUpTo32_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("written");

    QTest::newRow("NULL") << "NULL" << false;
    QTest::newRow("empty") << "''" << false;
    QTest::newRow("blanks and controls") << "' ' || char(9, 13, 10, 1, 31, 32)" << false;
    QTest::newRow("no-break space is not blank") << "char(160)" << true;
    QTest::newRow("text with blanks") << "' x '" << true;
}

void TestExportXml::blankMeansCharactersUpTo32()
{
    QFETCH(QString, value);
    QFETCH(bool, written);
    load(QStringLiteral("insert into scales (vcScaleName, vcScaleGroup) values ('s', %1)").arg(value));
    const Element doc = exportDocument();
    const Element *scale = doc.all(QStringLiteral("scale")).value(0);
    QVERIFY(scale);
    // name, caption and type are written in any case, so scale-group makes the fourth attribute.
    // The number is compared because attribute() gives the same answer for a missing attribute and
    // an empty one.
    QCOMPARE(scale->attributes.size(), written ? 4 : 3);
    if (written) {
        // The table holds an SQL expression such as char(160), so the database is asked what it
        // evaluates to.
        const QString stored = TestFolder::rows(db(), QStringLiteral("select vcScaleGroup from scales")).value(0);
        QCOMPARE(scale->attribute(QStringLiteral("scale-group")), stored);
    }
}

// Each row changes OneOfEach and gives the line expected for one element. Blank texts are left
// out. uid is left out for NULL but written for 0, so zero must not be treated as unset. type is
// written even when it is NULL, and testend appears for an exit flag of 1 but not for 0 or 2.
void TestExportXml::groupAndQuestionAttributes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("line");

    QTest::newRow("group plain") << "" << "group" << "group id=\"2000\"";
    QTest::newRow("group all")
        << "update groups set vcGroupName = 'Инструкция', iCanExitFlag = 1, vcGroupText = 'Заголовок'" << "group"
        << "group id=\"2000\" male=\"Инструкция\" testend=\"1\" custom_name=\"Заголовок\"";
    QTest::newRow("group blanks, exit flag 2")
        << "update groups set vcGroupName = ' ', iCanExitFlag = 2, vcGroupText = char(9)" << "group"
        << "group id=\"2000\"";
    QTest::newRow("group exit flag 0") << "update groups set iCanExitFlag = 0" << "group" << "group id=\"2000\"";

    QTest::newRow("uid 0") << "update questions set iCommunity = 0" << "question"
                           << "question uid=\"0\" type=\"single\"";
    QTest::newRow("uid NULL") << "update questions set iCommunity = NULL" << "question" << "question type=\"single\"";
    QTest::newRow("uid 7 with texts")
        << "update questions set iCommunity = 7, vcQuestionMale = 'Он', vcQuestionFemale = 'Она'" << "question"
        << "question uid=\"7\" male=\"Он\" female=\"Она\" type=\"single\"";
    QTest::newRow("blank texts left out")
        << "update questions set vcQuestionMale = '  ', vcQuestionFemale = ''" << "question"
        << "question type=\"single\"";
    QTest::newRow("type NULL") << "update questions set vcQuestionType = NULL" << "question" << "question type=\"\"";

    QTest::newRow("option plain") << "" << "option" << "option id=\"q1o1\"";
    QTest::newRow("option all")
        << "update answers set vcMale = 'Да', vcFemale = 'Да!', vcIfChecked = 'k:v', vcGoto = '2001'" << "option"
        << "option id=\"q1o1\" male=\"Да\" female=\"Да!\" ifchecked=\"k:v\" goto=\"2001\"";
    QTest::newRow("option blanks")
        << "update answers set vcMale = ' ', vcFemale = char(10), vcIfChecked = '', vcGoto = ' '" << "option"
        << "option id=\"q1o1\"";
}

void TestExportXml::groupAndQuestionAttributes()
{
    QFETCH(QString, change);
    QFETCH(QString, element);
    QFETCH(QString, line);
    // OneOfEach ends without a semicolon, so one has to come before the added statement. An empty
    // change leaves the rows as they are.
    load(QString::fromUtf8(OneOfEach) + QLatin1Char(';') + change);
    const Element doc = exportDocument();
    const Element *group = doc.group(QStringLiteral("2000"));
    QVERIFY(group);
    // value(0) gives null for an empty list, so a missing element fails the check below instead of
    // stopping the program.
    const Element *question = group->all(QStringLiteral("question")).value(0);
    QVERIFY(question);
    const Element *found = element == "group" ? group
                           : element == "question" ? question
                                                   : question->all(QStringLiteral("option")).value(0);
    QVERIFY(found);
    // The first rendered line is the element itself; the lines of its children are left out of the
    // comparison.
    QCOMPARE(render(*found).value(0), line);
}

// An option code is made of the position of the question and the position of the answer, both
// counted from 1. Members are counted within their list, and the whole list takes one position in
// the group: the two members give q1 and q2, and the plain question after the list is q2 again,
// not q3. Codes can therefore repeat inside a group. Several rows are inserted against their
// iOrder, so the order of insertion would give a different result.
void TestExportXml::optionCodesCountListsAsOneRow()
{
    // The list's own answer belongs to no option; members follow iOrder, as do answers.
    load(QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationText) values (1, 'M');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText) values (10, 1, 'T');"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (100, 10, '2000');"
        "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale, vcQuestionType)"
        " values (1, 100, 1, 1, 'L', 'enum');"
        "insert into questions (iQuestionID, iGroupID, iQListID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (2, -1, 1, 2, 'second member', 'single');"
        "insert into questions (iQuestionID, iGroupID, iQListID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (3, -1, 1, 1, 'first member', 'single');"
        "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (4, 100, 2, 'plain', 'multiple');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (1, 1, 'of the list');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (2, 1, 's1');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (3, 2, 'f2');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (3, 1, 'f1');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (4, 2, 'p2');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (4, 1, 'p1')"));
    const Element doc = exportDocument();
    QCOMPARE(render(*doc.group("2000")), (QStringList{
        "group id=\"2000\"",
        "  list male=\"L\" type=\"enum\"",
        "    question male=\"first member\" type=\"single\"",
        "      option id=\"q1o1\" male=\"f1\"",
        "      option id=\"q1o2\" male=\"f2\"",
        "    question male=\"second member\" type=\"single\"",
        "      option id=\"q2o1\" male=\"s1\"",
        "  question male=\"plain\" type=\"multiple\"",
        "    option id=\"q2o1\" male=\"p1\"",
        "    option id=\"q2o2\" male=\"p2\"",
    }));
}

// The attribute carries the scale's name and not its key, so the key has to lead to a scale whose
// name is not blank. In the other rows the option is written without the attribute and the export
// does not fail.
void TestExportXml::answerScale_data()
{
    QTest::addColumn<QString>("scaleKey");
    QTest::addColumn<QString>("scale");

    QTest::newRow("-1") << "-1" << QString();
    QTest::newRow("0") << "0" << QString();
    QTest::newRow("NULL") << "NULL" << QString();
    QTest::newRow("deleted scale") << "3" << QString();
    QTest::newRow("scale with a blank name") << "2" << QString();
    QTest::newRow("scale") << "1" << "Шкала";
}

void TestExportXml::answerScale()
{
    QFETCH(QString, scaleKey);
    QFETCH(QString, scale);
    // Scale 3 is inserted and deleted again, which leaves the answer with a key that points at
    // nothing. arg() applies only to the added statements, not to OneOfEach.
    load(QString::fromUtf8(OneOfEach)
         + QStringLiteral(";insert into scales (iScaleID, vcScaleName) values (1, 'Шкала');"
                          "insert into scales (iScaleID, vcScaleName) values (2, ' ');"
                          "insert into scales (iScaleID, vcScaleName) values (3, 'gone');"
                          "delete from scales where iScaleID = 3;"
                          "update answers set iScaleID = %1")
               .arg(scaleKey));
    const Element doc = exportDocument();
    const Element *option = doc.group("2000")->all("question").value(0)->all("option").value(0);
    QVERIFY(option);
    QCOMPARE(render(*option).value(0),
             scale.isEmpty() ? QStringLiteral("option id=\"q1o1\"")
                             : QStringLiteral("option id=\"q1o1\" scale=\"%1\"").arg(scale));
}

// The element is named after the type, without the blanks around it and with its case kept. What
// goes into the element depends on the stored value, regardless of case but with its blanks:
// 'CALC' gets name, func and args, while ' calc' followed by a tab gives a calc with nothing in
// it.
void TestExportXml::interpretations_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("line");

    QTest::newRow("text") << "'text'" << "text mark_scale=\"ms\" visible=\"v\" | body";
    QTest::newRow("Text keeps its capital") << "'Text'" << "Text mark_scale=\"ms\" visible=\"v\" | body";
    QTest::newRow("CALC") << "'CALC'" << "CALC name=\"n\" func=\"f\" args=\"a\"";
    QTest::newRow("script") << "'script'" << "script | body";
    QTest::newRow("blanks around: trimmed name, bare")
        << "' calc' || char(9)" << "calc";
    QTest::newRow("other type: bare") << "'note'" << "note";
}

void TestExportXml::interpretations()
{
    QFETCH(QString, type);
    QFETCH(QString, line);
    // The three rows belong to the same target and share one interpretation element, in the order
    // of insertion. The last two set nothing but the type.
    load(QString::fromUtf8(OneOfEach)
         + QStringLiteral(";insert into interpretations (iTargetID, vcType, vcText, vcName, vcMarkScale, vcVisible, vcFunc, vcArgs)"
                          " values (10, %1, 'body', 'n', 'ms', 'v', 'f', 'a');"
                          "insert into interpretations (iTargetID, vcType) values (10, 'text');"
                          "insert into interpretations (iTargetID, vcType) values (10, 'calc')")
               .arg(type));
    const Element doc = exportDocument();
    const Element *goal = doc.all("goalgroup").value(0)->all("goal").value(0);
    QVERIFY(goal);
    // Empty and NULL fields still give their attributes.
    QCOMPARE(render(goal->all("interpretation")), (QStringList{
        "interpretation",
        "  " + line,
        "  text mark_scale=\"\" visible=\"\"",
        "  calc name=\"\" func=\"\" args=\"\"",
    }));
    // A target without comparison rows gets no comparison element, not even an empty one.
    QVERIFY(goal->all("comparison").isEmpty());
}

// The type becomes an element name, so it has to be usable as one once the outer blanks are gone;
// a colon is refused too. The second column is the type as the error message quotes it: blanks are
// kept, and NULL appears as an empty string.
void TestExportXml::unusableInterpretationTypeFailsAndWritesNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("named");

    QTest::newRow("NULL") << "NULL" << "";
    QTest::newRow("empty") << "''" << "";
    QTest::newRow("blanks") << "'  '" << "  ";
    QTest::newRow("digit first") << "'1text'" << "1text";
    QTest::newRow("inner blank") << "'te xt'" << "te xt";
    QTest::newRow("colon") << "'x:text'" << "x:text";
    // A name cannot carry a character reference, so a letter the code page lacks is refused too.
    QTest::newRow("letter outside windows-1251") << "'t' || char(233)" << "t\u00e9";
}

void TestExportXml::unusableInterpretationTypeFailsAndWritesNothing()
{
    QFETCH(QString, type);
    QFETCH(QString, named);
    // An earlier export at the same path shows that a failing one neither empties nor replaces it.
    QFile old(out());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old export");
    old.close();

    // A later target's bad type fails the export after most of the document is built.
    load(QString::fromUtf8(OneOfEach)
         + QStringLiteral(";insert into targets (iTargetID, iMotivationID, vcTargetText) values (11, 1, 'Цель');"
                          "insert into interpretations (iTargetID, vcType) values (10, 'text');"
                          "insert into interpretations (iTargetID, vcType) values (11, %1)")
               .arg(type));
    try {
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
        QFAIL("the export went through");
    } catch (const OperationError &e) {
        // The quotation marks are part of the search, so for NULL it looks for "" and not for an
        // empty string, which every message would contain. The target's text has to be in the
        // message as well, to show where the bad row is.
        QVERIFY2(e.text().contains(QStringLiteral("\"%1\"").arg(named)), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Цель")), qPrintable(e.text()));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old export"));
    // A temporary file left behind by the failed export would show up in this list.
    QCOMPARE(folderEntries(), (QStringList{"database.abs", "export.xml"}));
}

// The kinds of iNodeType seen here are 9 for compare, 7 for or, 8 for a compare only inside an or,
// 6 for text and 5 for calc. Members find their or through iOrComparsionID and are written inside
// it wherever their own rows stand: rows 4 and 6 move up into the element of row 2, ahead of the
// text from row 3.
void TestExportXml::comparisons_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("comparison");

    // The single placeholder takes all thirteen values as one piece of text, so they have to
    // follow the order of the column list.
    const QString row = QStringLiteral(
        "insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcName, vcFunc, vcArgs,"
        " vcMarkScale, vcVisible, vcText, vcEvaluate, vcYes, vcNo) values (%1);");
    QTest::newRow("every kind in row order")
        << row.arg("1, 10, NULL, 9, '', '', '', '', '', '', 'e1', 'y1', 'n1'")
               + row.arg("2, 10, NULL, 7, '', '', '', '', '', '', '', '', ''")
               + row.arg("3, 10, NULL, 6, '', '', '', 'ms', 'vis', 'txt', '', '', ''")
               + row.arg("4, 10, 2, 8, '', '', '', '', '', '', 'e4', 'y4', 'n4'")
               + row.arg("5, 10, NULL, 5, 'nm', 'fn', 'ar', '', '', '', '', '', ''")
               + row.arg("6, 10, 2, 9, '', '', '', '', '', '', 'e6', 'y6', 'n6'")
               + row.arg("7, 10, NULL, 3, 'unknown', '', '', '', '', '', '', '', ''")
        << QStringList{"comparison",
                       "  compare evaluate=\"e1\" yes=\"y1\" no=\"n1\"",
                       "  or",
                       "    compare evaluate=\"e4\" yes=\"y4\" no=\"n4\"",
                       "    compare evaluate=\"e6\" yes=\"y6\" no=\"n6\"",
                       "  text mark_scale=\"ms\" visible=\"vis\" | txt",
                       "  calc name=\"nm\" func=\"fn\" args=\"ar\"",
                       // A compare row linked to an "or" is still a compare at the top level.
                       "  compare evaluate=\"e6\" yes=\"y6\" no=\"n6\""};
    QTest::newRow("or without members") << row.arg("1, 10, NULL, 7, '', '', '', '', '', '', '', '', ''")
                                        << QStringList{"comparison", "  or"};
    QTest::newRow("only an or and its members")
        << row.arg("1, 10, NULL, 7, '', '', '', '', '', '', '', '', ''")
               + row.arg("2, 10, 1, 8, '', '', '', '', '', '', 'e', 'y', 'n'")
        << QStringList{"comparison", "  or", "    compare evaluate=\"e\" yes=\"y\" no=\"n\""};
    QTest::newRow("NULL fields give empty attributes")
        << "insert into comparsions (iTargetID, iNodeType) values (10, 9);"
           "insert into comparsions (iTargetID, iNodeType) values (10, 5)"
        << QStringList{"comparison", "  compare evaluate=\"\" yes=\"\" no=\"\"", "  calc name=\"\" func=\"\" args=\"\""};
    // Any row of the target opens the comparison element, even one whose kind writes nothing into
    // it.
    QTest::newRow("unknown kind only") << row.arg("1, 10, NULL, 3, '', '', '', '', '', '', '', '', ''")
                                       << QStringList{"comparison"};
    // Target 10 has no rows of its own here, so the element is missing altogether; compare the row
    // above, where it is there but empty.
    QTest::newRow("rows of another target") << row.arg("1, 99, NULL, 9, '', '', '', '', '', '', 'e', 'y', 'n'")
                                            << QStringList{};
}

void TestExportXml::comparisons()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, comparison);
    load(QString::fromUtf8(OneOfEach) + QLatin1Char(';') + rows);
    const Element doc = exportDocument();
    const Element *goal = doc.all("goalgroup").value(0)->all("goal").value(0);
    QVERIFY(goal);
    QCOMPARE(render(goal->all("comparison")), comparison);
    QVERIFY(goal->all("interpretation").isEmpty());
}

// An XML parser turns a raw CR LF or CR into LF, and in an attribute a raw tab or line break into
// a blank. The value can come back unchanged only if the writer uses character references wherever
// that would happen.
void TestExportXml::valuesSurviveEscapingLineBreaksAndCodePage()
{
    // CR LF, a lone LF and a lone CR, a tab, markup characters, blanks at the ends, and
    // characters windows-1251 lacks, in element text and in attributes.
    const QString tricky = QStringLiteral("  <a href=\"x\">&amp;</a> 'q'\r\nline2\nline3\rline4\t中 é €ё  ");
    load(QString::fromUtf8(OneOfEach) + QStringLiteral(";insert into interpretations (iTargetID, vcType) values (10, 'text')"));
    QSqlQuery q(ContentDatabase::connection());
    // Bound as a parameter, because the quotes in the value would have to be doubled inside a
    // script. The one name :1 fills both columns, so text and attribute are tested with the same
    // value.
    QVERIFY(q.prepare(QStringLiteral("update interpretations set vcText = :1, vcVisible = :1")));
    q.bindValue(QStringLiteral(":1"), tricky);
    QVERIFY(q.exec());
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());

    QCOMPARE(xpathString(out(), "//interpretation/text"), tricky);
    QCOMPARE(xpathString(out(), "//interpretation/text/@visible"), tricky);

    QFile file(out());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 中 is character 20013 and é is 233. Neither exists in windows-1251, so they have to be
    // written as decimal references instead of being lost or replaced by a question mark.
    QVERIFY(bytes.contains("&#20013;"));
    QVERIFY(bytes.contains("&#233;"));
    // Cyrillic and the euro sign are single bytes of the code page.
    QVERIFY(bytes.contains("\x88\xb8"));
    // In UTF-8 this letter takes two bytes. Finding them would mean that the stored text was
    // copied into the file without conversion.
    QVERIFY(!bytes.contains(QStringLiteral("ё").toUtf8()));
    // Every line break is CR LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
}

// Below U+0020, XML 1.0 allows only tab, LF and CR, and even a character reference may not name
// the others. They are dropped without a substitute: 'a', 1, 'b', 31 comes out as "ab", while the
// tab after the q stays.
void TestExportXml::controlCharactersXmlCannotCarryAreLeftOut()
{
    load(QString::fromUtf8(OneOfEach)
         + QStringLiteral(";update answers set vcMale = 'a' || char(1) || 'b' || char(31), vcFemale = char(11) || 'f' || char(12)"
                          ";update questions set vcQuestionMale = char(8) || 'q' || char(9)"));
    // Reading it back at all shows the file is well-formed.
    const Element doc = exportDocument();
    const Element *question = doc.group("2000")->all("question").value(0);
    QVERIFY(question);
    QCOMPARE(render(*question), (QStringList{"question male=\"q\t\" type=\"single\"",
                                             "  option id=\"q1o1\" male=\"ab\" female=\"f\""}));
}

void TestExportXml::storedBytesComeOutAsTheDatabaseReadsThem_data()
{
    // A value is exported as the database gives it to any reader: bytes that are no character
    // of their own (left by another tool, or a lone surrogate stored through UTF-16) and the
    // non-characters XML lacks come out as the replacement character, not dropped and not raw.
    QTest::addColumn<QString>("stored");
    // The bytes as they stand in the file, references included. 65533 is U+FFFD, the replacement
    // character.
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("U+FFFF") << QStringLiteral("'a' || char(65535) || 'b'") << QByteArray("a&#65533;b");
    QTest::newRow("U+FFFE") << QStringLiteral("char(65534)") << QByteArray("&#65533;");
    QTest::newRow("lone surrogate") << QStringLiteral("cast(x'61eda08062' as text)") << QByteArray("a&#65533;b");
    QTest::newRow("overlong slash") << QStringLiteral("cast(x'c0af' as text)") << QByteArray("&#65533;");
    QTest::newRow("stray continuation byte") << QStringLiteral("cast(x'2080' as text)") << QByteArray(" &#128;");
    QTest::newRow("cut at the end") << QStringLiteral("cast(x'41d0' as text)") << QByteArray("A&#65533;");
    // Each continuation byte adds six bits to the character so far: C3 A9 gives 233, and the
    // second A9 makes it 233 * 64 + 41 = 14953.
    QTest::newRow("lead byte takes every continuation")
        << QStringLiteral("cast(x'c3a9a9' as text)") << QByteArray("&#14953;");
    // The first four bytes are character 128578, which needs a reference; D0 96 is Ж, which the
    // code page has as the single byte C6.
    QTest::newRow("well-formed, beyond the code page")
        << QStringLiteral("cast(x'f09f9982d096' as text)") << QByteArray("&#128578;\xc6");
}

void TestExportXml::storedBytesComeOutAsTheDatabaseReadsThem()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    // The fixed female text comes right after the male one in the file, so the search below pins
    // down the whole value up to its closing quote.
    load(QString::fromUtf8(OneOfEach) + QStringLiteral(";update answers set vcMale = %1, vcFemale = 'f'").arg(stored)
         + QStringLiteral(";insert into scales (iScaleID, vcScaleName, vcScaleValuesList) values (1, 's', %1)").arg(stored));
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());

    QFile file(out());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // In an attribute and in an element's text alike.
    QVERIFY2(bytes.contains(" male=\"" + written + "\" female=\"f\""), bytes.constData());
    QVERIFY2(bytes.contains("<value>" + written + "</value>"), bytes.constData());
}

// The estimate multiplies the totals of motivations, targets and groups without asking which
// belongs to which, so it can be far above the steps really made: 42 against 9 for this test. The
// two numbers are checked separately and must not be expected to agree.
void TestExportXml::progressStepsAndEstimate()
{
    load(SmallTest);
    // M = 2, T = 3, G = 2: 2 + 2·2 + 2·2·3 + 2·2·3·2.
    QCOMPARE(TestXmlWriter::estimateWork(m_c->database()), 42);
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
    // One goal group (the other motivation is a lone goal), the goal-group choice, two content
    // groups, three targets, two motivations.
    QCOMPARE(m_prompts->progressSteps, 1 + 1 + 2 + 3 + 2);
}

// The writer does not make the folder; the export command does that before it calls the writer. A
// failure here must leave neither the folder nor a file next to the database.
void TestExportXml::missingFolderFailsAndLeavesNoFile()
{
    load(SmallTest);
    const QString path = m_folder->file(QStringLiteral("missing/export.xml"));
    QVERIFY_THROWS_EXCEPTION(OperationError, TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, path));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("missing"))));
    QCOMPARE(folderEntries(), QStringList{"database.abs"});
}

// Counts blocks before and after five further exports. One block lost per export would show as a
// difference of 5, and one freed too often as a negative number.
void TestExportXml::exportsLeaveNoLibxmlMemoryBehind()
{
    // The first export may set up what libxml2 keeps for the whole run; the next ones add nothing.
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
    const long before = LiveXmlMemory::blocks;
    for (int i = 0; i < 5; ++i)
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, out());
    QCOMPARE(LiveXmlMemory::blocks - before, 0L);
}

void TestExportXml::fullDiskFailsAndLeavesNoFile()
{
    // A small file system of its own, filled up: the last bytes cannot be written.
    const QString disk = m_folder->file(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk}) != 0)
        QSKIP("no permission to mount a small file system here");
    // Made only once the mount has worked. A failing check returns from the function at once, and
    // the file system has to be unmounted even then, before cleanup() lets go of the folder that
    // contains it.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // As many bytes as the file system was given, so that nothing is left for the content of the
    // export.
    filler.write(QByteArray(64 * 1024, 'x'));
    filler.close();

    const QString path = disk + QStringLiteral("/export.xml");
    QString failure;
    try {
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, path);
    } catch (const OperationError &error) {
        failure = error.text();
    }
    // If the export went through, the text is still empty and this check fails. Only the beginning
    // with the path is fixed; the reason after the colon is left open.
    QVERIFY2(failure.startsWith(QStringLiteral("Не удалось сохранить файл \"%1\": ").arg(path)), qPrintable(failure));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestExportXml)
#include "tst_exportxml.moc"
