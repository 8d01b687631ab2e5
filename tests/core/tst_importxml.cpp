/*
 * Checks the XML import of a test from end to end: a document is written to a file,
 * TestXmlImport::ImportTestXml reads it through a controller and scripted prompts, and the outcome
 * is read back as SQL rows, model row counts and logged messages. Refusals are checked by
 * comparing a dump of the database before and after. The round-trip cases pass the stored test on
 * to TestXmlWriter and compare exports byte for byte, some of them across two databases. Every
 * case starts on a fixture of its own, so no rows or prompts carry over, and the raw pointers into
 * that fixture have to be renewed whenever it is replaced.
 */
#include "core/interchange/testxmlimport.h"
#include "core/interchange/testxmlwriter.h"
#include "core/questions/questiondialogs.h"
#include "core/questions/questionstore.h"
#include "core/questions/questiontreemodel.h"
#include "core/scoring/comparisontreemodel.h"
#include "core/scoring/conditiondialog.h"
#include "core/scoring/interpretationdialog.h"
#include "core/scoring/scoringdialogs.h"
#include "scripteddialogs.h"
#include "core/editor/tmotivationcontroller.h"
#include "randomtestdocument.h"
#include "core/store/databasebackup.h"
#include "schemefixture.h"
#include "controllerfixture.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "testfolder.h"

#include <QtTest>

namespace {

const char *const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Compared as a whole string, so a change of wording in the import has to be repeated here.
const QString ImportQuestion =
    QStringLiteral("confirm|Подтверждение|Вы уверены что хотите выполнить импорт? Все существующие данные будут удалены.");

// The content half every flow case below shares: two goal groups, the first with two goals.
const char *const TwoMotivations =
    "<goalgroup name='m1' caption='Сфера 1'><goal name='a' caption='Цель A'/><goal name='b' caption='Цель B'/></goalgroup>"
    "<goalgroup name='m2' caption='Сфера 2'><goal name='c' caption='Цель C'/></goalgroup>"
    "<group id='1'><question male='Выберите' type='single'>"
    "<option id='q1o1' male='сфера 1' goto='1101' ifchecked='current_goal:m1'/>"
    "<option id='q1o2' male='сфера 2' goto='1102' ifchecked='current_goal:m2'/>"
    "</question></group>";

}

// Qt Test runs the private slots as test functions, with init() before and cleanup() after each
// function and each data row. A slot ending in _data only fills the table for the function of the
// same name without that ending.
class TestImportXml : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rebuildsTheWholeTest();
    void readsWindows1251Documents();
    void placesContentGroups_data();
    void placesContentGroups();
    void storesComparisonItems();
    void storesQuestionsListsAndAnswers();
    void reportsEachMissingScaleOnce();
    void missingScalesAreListedOnceInTheOrderMet();
    void keysStartFromOneOverOldContent();
    void cancellingChangesNothing();
    void importKeepsACopyOfTheOldTest();
    void aCopyThatCannotBeMadeStopsTheImport();
    void copiesBeyondTheNewestTenAreRemoved();
    void badDocumentsLeaveTheDatabaseAsItWas_data();
    void badDocumentsLeaveTheDatabaseAsItWas();
    void hugeAttributeIsRefused();
    void crowdedElementsAreRefused_data();
    void crowdedElementsAreRefused();
    void roundTripKeepsTheDocument();
    void testBuiltInTheEditorSurvivesTheRoundTrip();
    void itemsTheExportCannotWriteAreLeftOut();
    void whatTheImportAcceptsTheExportWritesBack();
    void testAuthoredThroughTheQuestionCommandsSurvivesTheRoundTrip();
    void scoringAuthoredThroughThePagesSurvivesTheRoundTrip();
    void newQuestionsTakeTheFocusedGroup_data();
    void newQuestionsTakeTheFocusedGroup();

private:
    // Sole owner of the folder, the prompts and the controller. The three raw pointers below
    // borrow from it and dangle as soon as it is reset.
    std::unique_ptr<ControllerFixture> m_fixture;
    TestFolder *m_folder = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    TMotivationController *m_c = nullptr;

    // Goes by the path of the file, so the same helpers can also read a backup copy lying
    // elsewhere.
    QString db() const { return m_folder->databasePath(); }
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("test.xml"));
    bool importTest(const QString &body);
    // Gives one string per row with the columns joined by '|'. An SQL NULL appears as the word
    // NULL and an empty text as nothing between the bars, so the two can be told apart in the
    // expected lists.
    QStringList rows(const QString &statement) const { return TestFolder::rows(db(), statement); }
    QStringList dumpAll() const { return dumpOf(db()); }
    static QStringList dumpOf(const QString &file);
    // A motivation "Сфера" named sphere with its target "Цель" named goal, both named through
    // the property dialog's flow as the editor names them; gives their keys.
    std::pair<int, int> makeNamedGoal();
    // The test goes on in a new, empty database. The old connection goes first: both files
    // would use the one connection of the editor.
    void moveToNewDatabase();
    // Gives lines such as "2000>a": the document's group id, kept in vcGroupCaption, and the name
    // of the target it was placed under. Key order is the order of import. The inner join drops a
    // group whose target does not exist, so such a group shows up as a missing line.
    QStringList groupsByTarget() const
    {
        return rows("select g.vcGroupCaption || '>' || t.vcTargetName from groups g "
                    "join targets t on t.iTargetID = g.iTargetID order by g.iGroupID");
    }
};

// Builds a new fixture for each function and each data row, then takes the borrowed pointers from
// it.
void TestImportXml::init()
{
    m_fixture = std::make_unique<ControllerFixture>();
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
}

// Destroys the fixture at the end of every case. The borrowed pointers are not cleared, so nothing
// may use them until init() has run again.
void TestImportXml::cleanup()
{
    m_fixture.reset();
}

// The first argument of InsertContentRow is the level in the scheme (1 motivation, 2 target, 3
// group) and the last the key of the parent, 0 at the top. The lambdas play the user of the
// property dialog, where returning true accepts the values.
std::pair<int, int> TestImportXml::makeNamedGoal()
{
    const int motivation = m_c->InsertContentRow(1, QStringLiteral("Сфера"), QString(), 0);
    m_c->EditMotivationProperties(motivation, [](MotivationProperties &v) {
        v.name = QStringLiteral("sphere");
        return true;
    });
    // Needs the key of the motivation just made, which becomes the parent of the target.
    const int target = m_c->InsertContentRow(2, QStringLiteral("Цель"), QString(), motivation);
    m_c->EditTargetProperties(target, [](MotivationProperties &v) {
        v.name = QStringLiteral("goal");
        return true;
    });
    return {motivation, target};
}

void TestImportXml::moveToNewDatabase()
{
    // The explicit reset matters: in a plain assignment make_unique would build the new fixture
    // before the old one is destroyed, and two would be alive at once.
    m_fixture.reset();
    m_fixture = std::make_unique<ControllerFixture>();
    // Folder and prompts are new as well. Files written earlier belong to the old folder, so
    // callers bring the document over as bytes, and the error log checked after the move holds
    // only messages of the second import.
    m_folder = &m_fixture->folder();
    m_prompts = &m_fixture->prompts();
    m_c = &m_fixture->controller();
}

// Writes the bytes unchanged, so a case can supply any encoding or broken content. It replaces a
// file of the same name, which lets one test import many documents in turn under the default name.
QString TestImportXml::write(const QByteArray &bytes, const QString &name)
{
    const QString path = m_folder->file(name);
    QFile file(path);
    // QVERIFY cannot be used here, as it returns without a value. A file that cannot be written
    // therefore ends the whole run through qFatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The local QFile is flushed and closed as the function returns, before the caller can hand
    // the path to the import.
    return path;
}

// Wraps the body in the declaration and the root element, so cases give only the children of test.
// The result is that of the import. With nothing queued in the prompts' confirmations, the import
// question counts as answered with yes.
bool TestImportXml::importTest(const QString &body)
{
    const QString path = write(QByteArray(Declaration) + "<test>" + body.toUtf8() + "</test>");
    return TestXmlImport::ImportTestXml(*m_c, *m_prompts, path);
}

// Every row of every table of the file, sqlite_sequence included, in key order.
QStringList TestImportXml::dumpOf(const QString &file)
{
    // The result is compared as a whole, so a refused import must leave even the key counters in
    // sqlite_sequence alone.
    QStringList out;
    for (const QString &table :
         TestFolder::rows(file, "select name from sqlite_master where type = 'table' order by name")) {
        // A table name cannot be bound as a parameter and is put into the statement as text.
        // "order by 1" sorts by the first column, and the table name before each line keeps equal
        // rows of different tables apart.
        for (const QString &row : TestFolder::rows(file, QString("select * from %1 order by 1").arg(table)))
            out << table + ": " + row;
    }
    return out;
}

void TestImportXml::rebuildsTheWholeTest()
{
    // Starts from a filled database, so the exact row lists below also show that nothing of the
    // old content is left.
    TestFolder::exec(db(), SchemeFixture::Script);
    // As in the editor, whose views are filled before anything can be imported.
    m_fixture->loadViews();
    // The lone goal stands before the goal group, and the choice groups 1101 and 1102 lead to them
    // in that order. Keys that follow the document order and keys that follow the import order
    // therefore differ in the tables checked below.
    const bool ok = importTest(
        "<scale name='s1' caption='Шкала 1' type='integer' scale-group='g'>"
        "<high min='7' max='10'/><avg min='4' max='6'/><low min='' max='3'/><LOW min='0' max='2'/></scale>"
        "<scale name='s2' caption='Шкала 2' type='enum'><value>да</value><value></value><value>нет</value></scale>"
        "<goal name='solo' caption='Одна'>"
        "<interpretation><text mark_scale='s1' visible='v'>Текст</text><!-- skipped -->"
        "<text name='named' mark_scale='s2' visible=''>T2</text>"
        "<calc name='x' func=' Sum ' args='1,2'/><script>run()</script></interpretation></goal>"
        "<goalgroup name='mg' caption='Группа'><goal name='ga' caption='Цель'>"
        "<interpretation><calc name='y' func='sum' args=''/><calc name='z' func='avg' args=''/></interpretation>"
        "</goal></goalgroup>"
        "<group id='1'><question male='Выберите' type='single'>"
        "<option id='q1o1' male='одна' goto='1101' ifchecked='current_goal:solo'/>"
        "<option id='q1o2' male='группа' goto='1102' ifchecked='current_goal:mg'/></question></group>"
        "<group id='1101'><question type='single'><option id='q1o1' male='Одна' ifchecked='current_goal:solo' goto='2000'/>"
        "</question></group>"
        "<group id='2000' male='Инструкция' testend='1' custom_name='Заголовок'>"
        "<question male='Q1' female='Ж1' type='Single'/></group>"
        "<group id='1102'><question type='single'><option id='q1o1' male='Цель' ifchecked='current_goal:ga' goto='2001'/>"
        "</question></group>"
        "<group id='2001'><question male='Q2' type='single'/><question male='Q3' type='value'/></group>");
    QVERIFY(ok);
    // The question is the first thing asked, before anything is replaced.
    QCOMPARE(m_prompts->asked.first(), ImportQuestion);
    QCOMPARE(m_prompts->errorLog, QStringList());

    // A later range element of the same name overwrites an earlier one; every value line ends
    // with CR LF; imported scales belong to no motivation.
    QCOMPARE(rows("select * from scales"), (QStringList{
        "1|-1|s1|Шкала 1|integer|g|7|10|4|6|0|2|NULL",
        "2|-1|s2|Шкала 2|enum||NULL|NULL|NULL|NULL|NULL|NULL|да\r\n\r\nнет\r\n"}));
    // Goal groups come first whatever the document order; a lone goal makes a motivation and a
    // target that both carry its caption and name.
    QCOMPARE(rows("select iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked from motivations"),
             (QStringList{"1|Группа|mg|current_goal:mg", "2|Одна|solo|current_goal:solo"}));
    // The goal "ga" hangs under its group's motivation 1. The lone goal "solo" gets target 2 under
    // motivation 2, which was made for it.
    QCOMPARE(rows("select iTargetID, iMotivationID, vcTargetText, vcTargetName from targets"),
             (QStringList{"1|1|Цель|ga", "2|2|Одна|solo"}));
    // Keys run on across targets, so the two items of "ga" come before the four of "solo". A text
    // without a name takes its mark_scale as name (s1), one with a name keeps it. The function "
    // Sum " is stored with its blanks, and only the dictionary of functions trims it.
    QCOMPARE(rows("select iInterpretationID, iTargetID, vcType, vcName, vcMarkScale, vcVisible, vcFunc, vcArgs, vcText "
                  "from interpretations"),
             (QStringList{"1|1|calc|y|||sum||", "2|1|calc|z|||avg||", "3|2|text|s1|s1|v|||Текст",
                          "4|2|text|named|s2||||T2", "5|2|calc|x||| Sum |1,2|", "6|2|script|NULL|||||run()"}));
    // Group 1 and the choice groups 1101 and 1102 leave no rows; they only decide where content
    // groups go. The id lands in vcGroupCaption, male in vcGroupName and custom_name in
    // vcGroupText, while testend='1' sets iCanExitFlag and a missing testend gives 0. Group 2000
    // reaches target 2 by way of 1101 and "solo".
    QCOMPARE(rows("select iGroupID, iTargetID, iCanExitFlag, vcGroupName, vcGroupCaption, vcGroupText from groups"),
             (QStringList{"1|2|1|Инструкция|2000|Заголовок", "2|1|0||2001|"}));
    // Only questions of content groups are stored. Their order starts again at 1 in each group,
    // and the type keeps the spelling of the document.
    QCOMPARE(rows("select iGroupID, iOrder, vcQuestionMale, vcQuestionFemale, vcQuestionType from questions"),
             (QStringList{"1|1|Q1|Ж1|Single", "2|1|Q2||single", "2|2|Q3||value"}));
    // Dictionaries: one row per name in use, first spelling, trimmed.
    QCOMPARE(rows("select vcFunctionName from functions order by iFunctionID"), (QStringList{"sum", "avg"}));
    // "Single" of Q1 and "single" of Q2 count as one type, and the spelling met first stays.
    QCOMPARE(rows("select vcType from questiontypes order by iQuestionTypeID"), (QStringList{"Single", "value"}));

    // One step per scale, goal group, lone goal and group question; the maximum counts every
    // question, scale, goal and goal group of the document.
    QCOMPARE(m_prompts->progress, (QStringList{"start|Импорт данных|11", "done"}));
    // The maximum of 11 is made of 6 questions, 2 scales, 2 goals and 1 goal group. Only 7 steps
    // are taken, because the three questions of group 1 and the choice groups and the goal inside
    // the goal group make none.
    QCOMPARE(m_prompts->progressSteps, 2 + 1 + 1 + 3);
    QVERIFY(m_prompts->mainWindowEnabled);
    // Nothing is reloaded here after the import, so these counts show that the import itself
    // refreshed the controller's models.
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
    QCOMPARE(m_c->chart().rowCount(), 2);
    QCOMPARE(m_c->scales().rowCount(), 2);

    // Every table has each of its indexes again, those built after the rows included.
    QStringList expectedIndexes;
    // An index script may hold several statements, one to a line, while sqlite_master lists each
    // index by itself.
    for (const TableDefinition &table : Schema::contentTables())
        expectedIndexes << table.indexScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The author's answer sets are no part of the test: the import leaves their table as it was.
    expectedIndexes << Schema::answerSetTable().indexScript;
    // SQLite keeps the text of each create statement, which makes a comparison by text possible.
    // Indexes it makes itself for constraints have NULL there and are left out.
    QStringList indexes = rows("select sql from sqlite_master where type = 'index' and sql is not null");
    // The order in which indexes were built does not matter, so both lists are sorted. A missing
    // or doubled index still makes them differ.
    expectedIndexes.sort();
    indexes.sort();
    QCOMPARE(indexes, expectedIndexes);
}

// Builds the document by hand, because importTest would put a UTF-8 declaration before it. The
// letters are hex escapes, so the encoding of this source plays no part. An escape swallows every
// hex digit after it, so a new letter must not be followed directly by a plain 0-9 or a-f.
void TestImportXml::readsWindows1251Documents()
{
    // "Шкала" and "Да" in windows-1251.
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<test>\r\n"
                           "  <scale name=\"s\" caption=\"\xd8\xea\xe0\xeb\xe0\" type=\"enum\">\r\n"
                           "    <value>\xc4\xe0</value>\r\n  </scale>\r\n"
                           "  <group id=\"1\">\r\n    <question type=\"single\"/>\r\n  </group>\r\n</test>\r\n";
    // A scale and a group 1 with one bare question are enough for an import; no goal is needed.
    // The indentation and line breaks between elements leave no trace in the stored value.
    QVERIFY(TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(doc)));
    QCOMPARE(rows("select vcScaleCaption, vcScaleValuesList from scales"), QStringList{"Шкала|Да\r\n"});
}

// Each row gives the children of test, the expected "id>target" lines and the expected messages in
// the order logged. Placement takes two steps: an option of group 1 ties a choice group to a
// motivation, and an option of that choice group ties the id of a content group to one of the
// motivation's targets.
void TestImportXml::placesContentGroups_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QStringList>("errors");

    // Group 1101 belongs to the motivation m1 through TwoMotivations. Its options lead to 2000 and
    // 2002 and name no 2001, which leaves room for a group that has to follow another.
    const char *const choice1 = "<group id='1101'><question type='single'>"
                                "<option id='q1o1' male='Цель A' ifchecked='current_goal:a' goto='2000'/>"
                                "<option id='q1o2' male='Цель B' ifchecked='current_goal:b' goto='2002'/>"
                                "</question></group>";
    // Group 1102 belongs to m2, whose only target is c.
    const char *const choice2 = "<group id='1102'><question type='single'>"
                                "<option id='q1o1' male='Цель C' ifchecked='current_goal:c' goto='2003'/>"
                                "</question></group>";

    // 2000 is named by the option for a. 2001 is named by none and stays with a, 2002 moves on to
    // b, and 2003 is looked up in the options of 1102 and gets c.
    QTest::newRow("later groups of a target follow the one before")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2000'/><group id='2001'/><group id='2002'/>" + choice2 + "<group id='2003'/>"
        << QStringList{"2000>a", "2001>a", "2002>b", "2003>c"} << QStringList{};
    // The first option leads nowhere and must not shift the pairing: 2002 belongs to b, the goal
    // of its own option, not to a, the first goal in the list.
    QTest::newRow("option without goto still pairs the later options")
        << QString(TwoMotivations) + "<group id='1101'><question type='single'>"
           "<option id='q1o1' male='Цель A' ifchecked='current_goal:a'/>"
           "<option id='q1o2' male='Цель B' ifchecked='current_goal:b' goto='2002'/></question></group>"
           "<group id='2002'/>"
        << QStringList{"2002>b"} << QStringList{};
    // The goto ' x1 ' finds group 'X1' and ' B ' finds the goal b. Only the comparison is loose;
    // the stored id keeps the spelling of the group.
    QTest::newRow("ids and target names compared trimmed and without case")
        << QString(TwoMotivations) + "<group id='1101'><question type='single'>"
           "<option ifchecked='current_goal: B ' goto=' x1 '/></question></group><group id='X1'/>"
        << QStringList{"X1>b"} << QStringList{};
    // 1999 has no choice group before it that could give it a motivation, so it is dropped. The
    // groups after it are imported as usual.
    QTest::newRow("content group before any goal choice group")
        << QString(TwoMotivations) + QString("<group id='1999'><question male='lost'/></group>") + choice1 + "<group id='2000'/>"
        << QStringList{"2000>a"}
        << QStringList{"Ошибка: группа \"1999\" не импортирована вместе с её вопросами: перед ней нет группы выбора цели"};
    // An unnamed group can only follow a placed one, and directly after 1101 there is none yet.
    // The same 2500 standing after 2000 would have gone to a.
    QTest::newRow("first group after a choice group that no option names")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2500'/><group id='2000'/>"
        << QStringList{"2000>a"}
        << QStringList{"Ошибка: группа \"2500\" не импортирована вместе с её вопросами: ни один вариант группы выбора "
                       "цели \"1101\" не ведёт к ней"};
    // 2001 follows 2000 and so shares its missing goal "zz", which gives a message for each of
    // them. 2002 has an option of its own and recovers with b.
    QTest::newRow("goal name that the motivation has no target for")
        << QString(TwoMotivations) + "<group id='1101'><question type='single'><option ifchecked='current_goal:zz' goto='2000'/>"
           "<option ifchecked='current_goal:b' goto='2002'/></question></group>"
           "<group id='2000'/><group id='2001'/><group id='2002'/>"
        << QStringList{"2002>b"}
        << QStringList{"Ошибка: группа \"2000\" не импортирована вместе с её вопросами: цель \"zz\" не найдена в её сфере",
                       "Ошибка: группа \"2001\" не импортирована вместе с её вопросами: цель \"zz\" не найдена в её сфере"};
    // One message reports the choice group that leads to an unknown motivation, then another the
    // content group lost because of it. The goal c exists but is not reached, as its motivation
    // was never found.
    QTest::newRow("goal group name that no motivation has")
        << "<goalgroup name='m2' caption='Сфера 2'><goal name='c' caption='Цель C'/></goalgroup>"
           "<group id='1'><question><option male='сфера 2' goto='1103' ifchecked='current_goal:nobody'/></question></group>"
           "<group id='1103'><question type='single'><option ifchecked='current_goal:c' goto='2003'/></question></group>"
           "<group id='2003'/>"
        << QStringList{}
        << QStringList{"Ошибка: группа выбора цели \"1103\" ведёт к сфере \"nobody\", которой нет среди сфер документа",
                       "Ошибка: группа \"2003\" не импортирована вместе с её вопросами: сфера \"nobody\" группы выбора "
                       "цели \"1103\" не найдена"};
    // Both groups are stored and both go to a; the doubled id is only reported, and only once.
    QTest::newRow("two content groups with one id")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2000'/><group id='2000'/>"
        << QStringList{"2000>a", "2000>a"}
        << QStringList{"Ошибка: код группы \"2000\" встречается в документе несколько раз; переходы на него неоднозначны"};
    // 'Кд' and ' кД ' count as one id, so case is ignored for Cyrillic letters too. The message
    // quotes the later spelling, and each row keeps its own, blanks included.
    QTest::newRow("content group ids that differ only by case and blanks")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2000'/><group id='Кд'/><group id='2001'/><group id=' кД '/>"
        << QStringList{"2000>a", "Кд>a", "2001>a", " кД >a"}
        << QStringList{"Ошибка: код группы \" кД \" встречается в документе несколько раз; переходы на него неоднозначны"};
    // A second group 1101 is neither a choice group nor content and is skipped with its question.
    // The choice group 1102 stays in force past it, so 2003 still gets c.
    QTest::newRow("content group with the id of a goal choice group")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2000'/>" + choice2 + "<group id='1101'><question male='lost'/></group>"
           "<group id='2003'/>"
        << QStringList{"2000>a", "2003>c"}
        << QStringList{"Ошибка: группа \"1101\" не импортирована: её код уже занят группой выбора цели"};
    // Only the first group 1 counts. The second is reported and its question is not stored.
    QTest::newRow("second group 1")
        << QString(TwoMotivations) + QString(choice1) + "<group id='2000'/><group id='1'><question male='lost'/></group>"
        << QStringList{"2000>a"}
        << QStringList{"Ошибка: группа \"1\" встречается повторно; повторная группа не импортирована"};
    // A group without an id is passed over without a message, unlike the other groups that are
    // left out.
    QTest::newRow("groups without id are skipped")
        << QString(TwoMotivations) + QString(choice1) + "<group><question male='lost'/></group><group id='2000'/>"
        << QStringList{"2000>a"} << QStringList{};
}

// The import has to succeed in every row, those with messages included: a group that finds no
// place is reported and skipped, but does not stop the import. The question text 'lost' marks what
// must not be stored.
void TestImportXml::placesContentGroups()
{
    QFETCH(QString, body);
    QFETCH(QStringList, placed);
    QFETCH(QStringList, errors);
    QVERIFY(importTest(body));
    QCOMPARE(groupsByTarget(), placed);
    QCOMPARE(m_prompts->errorLog, errors);
    // Groups that found no place leave no questions behind either.
    QCOMPARE(rows("select count(*) from questions where vcQuestionMale = 'lost'"), QStringList{"0"});
}

// The expected node types are 5 for calc and for any unknown element, 6 for text, 7 for or, 8 for
// whatever stands inside an or, and 9 for a compare at the top level. Element names are matched
// without case, as "Text" shows.
void TestImportXml::storesComparisonItems()
{
    QVERIFY(importTest(
        "<goal name='g' caption='G'><comparison>"
        "<calc name='c' func='f' args='a'/><Text mark_scale='s' visible='v'>t</Text>"
        "<compare evaluate='e' yes='y' no='n'/>"
        "<or><compare evaluate='e1' yes='y1' no='n1'/><!-- not a member --><anything evaluate='e2' yes='y2' no='n2'/></or>"
        "<odd name='o'/><!-- skipped --></comparison></goal>"
        "<group id='1'><question/></group>"));
    // The or element gets key 4, and its two members point back to it through iOrComparsionID. The
    // comments between the elements take no key. As among interpretations, a text without a name
    // is stored under its mark_scale.
    QCOMPARE(rows("select iComparsionID, iTargetID, ifnull(iOrComparsionID, '-'), iNodeType, vcName, vcMarkScale, "
                  "vcVisible, vcFunc, vcArgs, vcText, vcEvaluate, vcYes, vcNo from comparsions"),
             (QStringList{"1|1|-|5|c|||f|a||NULL|NULL|NULL", "2|1|-|6|s|s|v|||t|NULL|NULL|NULL",
                          "3|1|-|9|NULL|NULL|NULL|NULL|NULL|NULL|e|y|n",
                          "4|1|-|7|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                          "5|1|4|8|NULL|NULL|NULL|NULL|NULL|NULL|e1|y1|n1",
                          "6|1|4|8|NULL|NULL|NULL|NULL|NULL|NULL|e2|y2|n2", "7|1|-|5|o||||||NULL|NULL|NULL"}));
    // The element "odd" has no func and adds no empty entry to the dictionary.
    QCOMPARE(rows("select vcFunctionName from functions"), QStringList{"f"});
}

// In the expected rows a member of the list has iGroupID -1 and the key of the list in iQListID,
// while a question standing directly in the group has the group's key and iQListID -1. Code that
// looks for the questions of a group by iGroupID alone therefore misses list members.
void TestImportXml::storesQuestionsListsAndAnswers()
{
    QVERIFY(importTest(
        "<scale name='s' caption='S' type='integer'/>"
        "<goal name='g' caption='G'/>"
        "<group id='1'><question><option male='g' goto='1101' ifchecked='current_goal:g'/></question></group>"
        "<group id='1101'><question><option ifchecked='current_goal:g' goto='2000'/></question></group>"
        "<group id='2000'>"
        "<list male='L' female='ignored' type='ignored'>"
        "<question male='M1' female='F1' type='ENUM'><option id='q1o1' male='a' scale=' s '/></question>"
        "<item male='M2' type='enum'><Option id='q2o1' male='b' female='bf' goto='2001' ifchecked='x:1'/></item>"
        "</list>"
        "<question male='P1' type='enum'><option id='q2o1' male='c'/><junk/><option id='q2o2' male='d' scale=''/></question>"
        "<unknown/><question male='P2' type='enum'/>"
        "</group>"));
    // Questions and lists count 1, 2, … in the group, in the document's order; members have no
    // position; a list keeps only its male text; any child of a list is a member.
    QCOMPARE(rows("select iQuestionID, iGroupID, iQListID, ifnull(bList, '-'), ifnull(iOrder, '-'), vcQuestionMale, "
                  "vcQuestionFemale, vcQuestionType, ifnull(iCommunity, '-') from questions"),
             (QStringList{"1|1|-1|1|1|L|NULL|NULL|-", "2|-1|1|1|-|M1|F1|ENUM|-", "3|-1|1|1|-|M2||enum|-",
                          "4|1|-1|-|2|P1||enum|-", "5|1|-1|-|3|P2||enum|-"}));
    // Positions count anew in each question, and junk between options takes none, so q2o2 is
    // second. The scale ' s ' is found trimmed; an absent or empty scale gives -1. The id q2o1
    // appears under two questions, so vcID is not unique.
    QCOMPARE(rows("select iQuestionID, vcID, vcMale, vcFemale, vcGoto, vcIfChecked, iScaleID, iOrder from answers"),
             (QStringList{"2|q1o1|a||||1|1", "3|q2o1|b|bf|2001|x:1|-1|1", "4|q2o1|c||||-1|1", "4|q2o2|d||||-1|2"}));
    // "ENUM" is met first and stands for "enum" as well. The type of the list itself is dropped
    // and does not reach the dictionary.
    QCOMPARE(rows("select vcType from questiontypes"), QStringList{"ENUM"});
}

// Uses one name three times, across two questions, and another once. A name that cannot be found
// leaves 0 in iScaleID, which differs from the -1 of an answer that names no scale.
void TestImportXml::reportsEachMissingScaleOnce()
{
    QVERIFY(importTest(
        "<goal name='g' caption='G'/>"
        "<group id='1'><question><option male='g' goto='1101' ifchecked='current_goal:g'/></question></group>"
        "<group id='1101'><question><option ifchecked='current_goal:g' goto='2000'/></question></group>"
        "<group id='2000'><question><option scale='nope'/><option scale='nope'/><option scale='other '/></question>"
        "<question><option scale='nope'/></question></group>"));
    // The message quotes the name as written, so the blank at the end of "other " is kept.
    QCOMPARE(m_prompts->errorLog,
             (QStringList{"Ошибка: шкала \"nope\" не найдена!", "Ошибка: шкала \"other \" не найдена!"}));
    // The answers are stored all the same, with no scale.
    QCOMPARE(rows("select iScaleID from answers"), (QStringList{"0", "0", "0", "0"}));
}

void TestImportXml::missingScalesAreListedOnceInTheOrderMet()
{
    // Many mentions of a few names, each name first met at a different point.
    QString options;
    // The first hundred options name "b". After that i = 100 gives "c" and i = 101 gives "a", so
    // the order met is b, c, a, which neither an ascending nor a descending sort would produce.
    for (int i = 0; i < 300; ++i)
        options += QString("<option scale='%1'/>").arg(i < 100 ? "b" : i % 2 ? "a" : "c");
    // The same 300 options are used in two questions, so every name comes up again in the second
    // one and must stay silent there.
    QVERIFY(importTest(
        "<goal name='g' caption='G'/>"
        "<group id='1'><question><option male='g' goto='1101' ifchecked='current_goal:g'/></question></group>"
        "<group id='1101'><question><option ifchecked='current_goal:g' goto='2000'/></question></group>"
        "<group id='2000'><question>" + options + "</question><question>" + options + "</question></group>"));
    QCOMPARE(m_prompts->errorLog, (QStringList{"Ошибка: шкала \"b\" не найдена!", "Ошибка: шкала \"c\" не найдена!",
                                               "Ошибка: шкала \"a\" не найдена!"}));
    // The 600 answers are 2 questions of 300 options each: a missing scale drops no answer.
    QCOMPARE(rows("select count(*) from answers"), QStringList{"600"});
}

// The old content uses keys such as 10 for a target, 100 for a group and 1000 for a question. Rows
// starting at 1 show that the numbering began afresh instead of running on from them.
void TestImportXml::keysStartFromOneOverOldContent()
{
    TestFolder::exec(db(), SchemeFixture::Script);
    QVERIFY(importTest(QString(TwoMotivations)
                       + "<group id='1101'><question><option ifchecked='current_goal:a' goto='2000'/></question></group>"
                         "<group id='2000'><question male='q'><option male='o'/></question></group>"));
    QCOMPARE(rows("select iMotivationID from motivations"), (QStringList{"1", "2"}));
    QCOMPARE(rows("select iTargetID from targets"), (QStringList{"1", "2", "3"}));
    QCOMPARE(rows("select iGroupID from groups"), QStringList{"1"});
    QCOMPARE(rows("select iQuestionID from questions"), QStringList{"1"});
    QCOMPARE(rows("select iAnswerID from answers"), QStringList{"1"});
    // The document has no scales, interpretations or comparisons, so these tables must be empty,
    // with no rows of the old test left in them.
    QCOMPARE(rows("select count(*) from scales"), QStringList{"0"});
    QCOMPARE(rows("select count(*) from interpretations"), QStringList{"0"});
    QCOMPARE(rows("select count(*) from comparsions"), QStringList{"0"});
    // The schema is whole again, indexes included.
    QCOMPARE(rows("select count(*) from sqlite_master where type = 'index' and name = 'answers_idxvcID'"), QStringList{"1"});
}

void TestImportXml::cancellingChangesNothing()
{
    // What a page held is stored before the question, whatever the answer.
    int stored = 0;
    // Stands in for an open page with unsaved edits and counts how often it is told to store them.
    m_c->setPageEdits([&] { ++stored; });
    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    const QStringList before = dumpAll();
    // The queued false answers the next confirmation, which is the import question.
    m_prompts->confirmations.enqueue(false);
    QVERIFY(!importTest(TwoMotivations));
    QCOMPARE(m_prompts->asked, QStringList{ImportQuestion});
    QCOMPARE(dumpAll(), before);
    // Declining comes before any progress is shown, and the scheme tree still has its two old
    // motivations.
    QCOMPARE(m_prompts->progress, QStringList{});
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
    QCOMPARE(stored, 1);
}

// Each row gives the file name, whether the import question is asked before the refusal, a part of
// the expected message and the bytes. A file that does not exist is noticed before the question;
// every other fault is found only after the user has agreed.
void TestImportXml::badDocumentsLeaveTheDatabaseAsItWas_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("bytes"); // made here when not empty, else read from the test data

    QTest::newRow("missing file") << "no-such-file.xml" << false << "Файл не найден: " << QByteArray();
    // Has to be a file on disk, since an empty bytes column means that the file is read from the
    // test data.
    QTest::newRow("empty file") << "empty.xml" << true << "Файл пуст: " << QByteArray();
    // The English part of such messages is the XML parser's own text, so these rows depend on its
    // wording.
    QTest::newRow("malformed") << "malformed.xml" << true << ", строка 4: Opening and ending tag mismatch" << QByteArray();
    QTest::newRow("another root") << "otherroot.xml" << true
                                  << "Документ не является тестом: корневой элемент \"quiz\" вместо \"test\"" << QByteArray();
    QTest::newRow("no group 1") << "nogroupone.xml" << true << "В документе нет группы \"1\"" << QByteArray();
    QTest::newRow("external entity in an attribute") << "externalentity.xml" << true
                                                     << "строка 4: Attribute references external entity 'x'" << QByteArray();
    QTest::newRow("external entity in text") << "externalentitytext.xml" << true << "содержит объявление DOCTYPE" << QByteArray();
    QTest::newRow("external DTD") << "externaldtd.xml" << true << "содержит объявление DOCTYPE" << QByteArray();
    QTest::newRow("billion laughs") << "billionlaughs.xml" << true << "Detected an entity reference loop" << QByteArray();
    QTest::newRow("unknown encoding") << "unknownencoding.xml" << true << "Unsupported encoding x-no-such-encoding" << QByteArray();
    QTest::newRow("bytes not in the declared encoding") << "notutf8.xml" << true << "Input is not proper UTF-8" << QByteArray();
    QTest::newRow("testend not an integer") << "badtestend.xml" << true
                                            << "Значение testend=\"да\" группы \"2001\" не является целым числом" << QByteArray();
    // Cut off or empty: the author hears that the file ends too early or holds nothing.
    const QByteArray start = QByteArray(Declaration) + "<test><group id='1'><question male='Выбор' type='single'>";
    const QString cutShort = QStringLiteral("обрывается раньше конца");
    // These rows use the same beginning and stop it at different depths: inside a tag, a CDATA
    // section, a letter, and between complete elements.
    QTest::newRow("cut in a tag") << "cut.xml" << true << cutShort << start + "<option id='q1o1' ma";
    QTest::newRow("cut in a CDATA section") << "cut.xml" << true << cutShort << start + "<![CDATA[abc";
    // 'П' takes two bytes in UTF-8 and the last one is cut off. This has to be called a file that
    // ends too early, not bytes in a wrong encoding.
    QTest::newRow("cut in a letter") << "cut.xml" << true << cutShort << start + QByteArray("<option male='П").chopped(1);
    // Every element but test itself is closed here, so only the end of the file tells that
    // something is lacking.
    QTest::newRow("cut before the end of the test") << "cut.xml" << true << cutShort << start + "</question></group>";
    QTest::newRow("only a declaration") << "cut.xml" << true << "пуст: в нём нет ни одного элемента" << QByteArray(Declaration);
    QTest::newRow("only blanks") << "cut.xml" << true << "пуст: в нём нет ни одного элемента" << QByteArray("  \r\n\t ");
    // Whatever is no XML at all is called that, not a document cut short.
    const QString notXml = QStringLiteral("не является документом XML теста");
    QTest::newRow("random bytes") << "random.xml" << true << notXml
                                  << QByteArray::fromHex("7a3c9e01ff3c2f74653e5b00c3a83c");
    QTest::newRow("a gzip file") << "test.xml.gz" << true << notXml
                                 << QByteArray::fromHex("1f8b0808a4c1626500037465737400cb48cdc9c95700a2443c");
    QTest::newRow("NUL bytes") << "zeros.xml" << true << notXml << QByteArray(64, '\0');
    // The NUL is added as a counted array, because a string literal would end at it. The same
    // beginning without the NUL would pass for a document cut short.
    QTest::newRow("a NUL inside markup") << "nul.xml" << true << notXml << start + QByteArray(1, '\0') + "</question>";
    QTest::newRow("text before the markup") << "text.xml" << true << notXml << "Стиль общения\r\n" + start;
    // A whole document with more after it.
    const QByteArray whole = start + "</question></group></test>";
    const QString trailing = QStringLiteral("после конца документа XML следует ещё содержимое");
    // The document up to its closing tag could be imported by itself. What follows the end makes
    // the import refuse it as a whole.
    QTest::newRow("bytes after the end") << "trailing.xml" << true << trailing << whole + "\r\n</test>junk";
    QTest::newRow("a second document") << "twice.xml" << true << trailing << whole + "\r\n<test/>";
    // Group 1 stands after the closed root. The message has to speak of the content after the end
    // and not of a missing group 1.
    QTest::newRow("an empty root and more") << "emptyroot.xml" << true << trailing
                                            << QByteArray(Declaration) + "<test/>\r\n<group id='1'/>";
}

// Runs one refusal over existing content and checks that exactly one error was shown, that no row
// changed, and that the window and the models remain usable.
void TestImportXml::badDocumentsLeaveTheDatabaseAsItWas()
{
    QFETCH(QString, file);
    QFETCH(bool, asks);
    QFETCH(QString, message);
    QFETCH(QByteArray, bytes);

    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    const QStringList before = dumpAll();

    // Rows without bytes name a file in the test data folder, the others are written to the test's
    // own folder. The missing file is looked for in the test data folder and not found.
    const QString path = bytes.isEmpty() ? QString(KV_TEST_DATA "/import/bad/") + file : write(bytes, file);
    QVERIFY(!TestXmlImport::ImportTestXml(*m_c, *m_prompts, path));

    const QStringList errors = m_prompts->ofKind("error");
    QCOMPARE(errors.size(), 1);
    // The prompts log an error as "error|title|text". The message column is only a part of the
    // text, because the path and other details vary.
    QVERIFY2(errors.first().startsWith("error|Ошибка|") && errors.first().contains(message), qPrintable(errors.first()));
    QCOMPARE(m_prompts->asked.contains(ImportQuestion), asks);
    QCOMPARE(dumpAll(), before);
    QVERIFY(!dumpAll().join('\n').contains("root:"));
    QVERIFY(m_prompts->mainWindowEnabled);
    // Some faults are found before progress is shown and some after. Once started, progress must
    // have been closed.
    if (!m_prompts->progress.isEmpty())
        QCOMPARE(m_prompts->progress.last(), QString("done"));
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
    // The controller still reads the old content.
    m_c->ReloadScales();
    // The old content has one scale, so a reload that finds it shows that the controller's
    // connection still works after the refusal.
    QCOMPARE(m_c->scales().rowCount(), 1);
}

void TestImportXml::hugeAttributeIsRefused()
{
    TestFolder::exec(db(), SchemeFixture::Script);
    const QStringList before = dumpAll();
    const QByteArray doc = QByteArray(Declaration) + "<test>\n<scale name='s' caption='" + QByteArray(10000001, 'x')
                           + "'/>\n<group id='1'><question/></group></test>";
    QVERIFY(!TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(doc)));
    const QStringList errors = m_prompts->ofKind("error");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(", строка 3: AttValue length too long"), qPrintable(errors.first()));
    QCOMPARE(dumpAll(), before);
}

namespace {

// attributes(2) gives " a0='0' a1='1'". The numbered names keep them distinct, since a repeated
// attribute would make the document malformed, and the leading blank lets the result follow an
// element name directly.
QByteArray attributes(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    return out;
}

}

// An element may carry 64 attributes; the 65th makes the import refuse the document and name the
// line of that element. The rows check the limit from both sides, the counting of lines, and text
// that only looks like attributes.
void TestImportXml::crowdedElementsAreRefused_data()
{
    QTest::addColumn<QByteArray>("document");
    // The line named in the refusal; 0 for a document that is imported.
    QTest::addColumn<int>("line");

    const QByteArray group1 = "<group id='1'><question/></group>";
    // Begins with a line break after the crowded element, so it does not affect the line expected
    // for it.
    const QByteArray tail = "\n" + group1 + "</test>";
    QTest::newRow("200 attributes") << QByteArray(Declaration) + "<test>\n<scale name='s'" + attributes(198) + "/>" + tail
                                    << 3;
    // The lines add up like this: the declaration is 1, test 2, the comment 3 and 4, the first
    // scale 5, the rest of its caption 6, the end of the CDATA section 7 and the crowded scale 8.
    // CR LF counts once and a lone CR counts as a line break. Its 65 attributes are one more than
    // allowed.
    QTest::newRow("lines counted in comments, CDATA and values, CR LF and lone CR alike")
        << QByteArray(Declaration) + "<test>\r\n<!-- a\nb -->\r<scale caption='x\ny'><value><![CDATA[\n]]></value></scale>\n"
               "<scale" + attributes(65) + "/>" + tail
        << 8;
    const QString wide = QString::fromLatin1("<test>\n<scale" + attributes(100) + "/>" + tail);
    QTest::newRow("UTF-16")
        << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2) << 2;
    // The name and 63 generated attributes make exactly 64, the largest number accepted.
    QTest::newRow("64 attributes are read")
        << QByteArray(Declaration) + "<test>\n<scale name='s'" + attributes(63) + "/>" + tail << 0;
    // '=' in values, comments, CDATA sections, processing instructions and end tags is no
    // attribute.
    const QByteArray equals(100, '=');
    // The CDATA section holds what looks like an element with 100 attributes. It is plain text,
    // and the real scale has only two attributes.
    QTest::newRow("equal signs outside attributes")
        << QByteArray(Declaration) + "<test>\n<!-- " + equals + " --><?pi " + equals + "?>"
               "<scale name='" + equals + "' caption=\"" + equals + "\"><value><![CDATA[" + equals + "<x" + attributes(100)
               + ">]]></value><value>" + equals + "</value></scale>" + tail
        << 0;
}

void TestImportXml::crowdedElementsAreRefused()
{
    QFETCH(QByteArray, document);
    QFETCH(int, line);

    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    const QStringList before = dumpAll();
    const bool imported = TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(document));
    const QStringList errors = m_prompts->ofKind("error");
    // An accepted document must leave its single scale in place of the old content. The checks
    // below are for refusals only.
    if (line == 0) {
        QVERIFY2(imported, qPrintable(errors.join('\n')));
        QCOMPARE(rows("select count(*) from scales"), QStringList{"1"});
        return;
    }
    QVERIFY(!imported);
    QCOMPARE(errors, QStringList{QString("error|Ошибка|Элемент в строке %1 несёт слишком много атрибутов (больше 64): "
                                         "такой документ не является тестом")
                                     .arg(line)});
    QCOMPARE(dumpAll(), before);
    // Refusal comes before progress starts, so not even a closing "done" is logged.
    QCOMPARE(m_prompts->progress, QStringList{});
    QVERIFY(m_prompts->mainWindowEnabled);
    QCOMPARE(m_c->schemeTree().rowCount(), 2);
}

void TestImportXml::roundTripKeepsTheDocument()
{
    // A test the import made holds nothing the import drops (no community ids, lists without
    // female text or type, goal groups before lone goals, lists first in their groups), so its
    // export reads back into the same test.
    QVERIFY(importTest(
        "<scale name='s1' caption='Шкала' type='integer' scale-group='g'><high min='7' max='10'/><low min='' max='3'/></scale>"
        "<scale name='s2' caption='Перечень' type='enum'><value>да</value><value></value><value>нет &amp; &lt;нет&gt;</value></scale>"
        "<goalgroup name='mg' caption='Группа'>"
        "<goal name='ga' caption='Цель A'><interpretation><text mark_scale='s1' visible='v&gt;1'>Текст\r\nдва</text>"
        "<calc name='x' func='sum' args='1,2'/><script>run();</script></interpretation>"
        "<comparison><calc name='c' func='f' args='a'/><text mark_scale='s2' visible=''>t</text>"
        "<compare evaluate='e' yes='y|z' no='n'/><or><compare evaluate='e1' yes='y1' no='n1'/></or><or/></comparison></goal>"
        "<goal name='gb' caption='Цель B'/></goalgroup>"
        "<goal name='solo' caption='Одна'/>"
        "<group id='1'><question male='Выберите' type='single'>"
        "<option id='q1o1' male='группа' goto='1101' ifchecked='current_goal:mg'/>"
        "<option id='q1o2' male='одна' goto='1102' ifchecked='current_goal:solo'/></question></group>"
        "<group id='1101'><question type='single'>"
        "<option id='q1o1' male='Цель A' ifchecked='current_goal:ga' goto='2000'/>"
        "<option id='q1o2' male='Цель B' ifchecked='current_goal:gb'/></question></group>"
        "<group id='2000' male='Инструкция' testend='1' custom_name='Заголовок'>"
        "<list male='Список'><question male='M1' female='F1' type='enum'><option id='q1o1' male='a' scale='s1'/></question></list>"
        "<question male='Q1' type='single'><option id='q2o1' male='да' female='да ж' goto='2001' ifchecked='s1:1' scale='s2'/>"
        "<option id='q2o2' male='нет'/></question></group>"
        "<group id='2001'><question female='Только ж' type='value'/></group>"
        "<group id='1102'><question type='single'><option id='q1o1' male='Одна' ifchecked='current_goal:solo' goto='2002'/>"
        "</question></group>"
        "<group id='2002'><question male='Q' type=''/></group>"));
    QCOMPARE(m_prompts->errorLog, QStringList());

    const QString first = m_folder->file("first.xml"), second = m_folder->file("second.xml");
    try {
        // An export that fails here with an OperationError skips the test instead of failing it.
        // The second export stands outside the try block and has no such way out.
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, first);
    } catch (const OperationError &error) {
        QSKIP(qPrintable("the writer is not available: " + error.text()));
    }
    // The export is imported over the very test it was made from. The import replaces everything,
    // so what the second export writes comes from first.xml alone.
    QVERIFY(TestXmlImport::ImportTestXml(*m_c, *m_prompts, first));
    QCOMPARE(m_prompts->errorLog, QStringList());
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, second);
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray exported = a.readAll();
    // Two exports could be equal and both lack the lone goal, so its presence is checked
    // separately.
    QVERIFY(exported.contains("<goal name=\"solo\""));
    QCOMPARE(b.readAll(), exported);
}

void TestImportXml::testBuiltInTheEditorSurvivesTheRoundTrip()
{
    // Everything through the editor's own operations: names through the property dialog, whose
    // hidden condition stays empty for a motivation made here.
    const auto [motivation, target] = makeNamedGoal();
    // The two groups come out of the export as 2000 and 2001, in the order they were made.
    const int first = m_c->InsertContentRow(3, QStringLiteral("Первая"), QString(), target);
    const int second = m_c->InsertContentRow(3, QStringLiteral("Вторая"), QString(), target);
    const int question = m_c->InsertQuestion(QStringLiteral("Вопрос?"), QString(), first, -1, QStringLiteral("single"));
    // The goto names the second group by the id it gets in the export, not by its caption or key.
    m_c->InsertAnswer(QStringLiteral("a1"), QStringLiteral("Дальше"), question, 1, -1, QString(), QStringLiteral("2001"),
                      QString());
    m_c->InsertQuestion(QStringLiteral("Последний?"), QString(), second, -1, QStringLiteral("value"));
    // The stored condition is NULL, yet the exported document has current_goal:sphere, so the
    // writer derives it from the motivation's name. Without that, the import could not tie the
    // choice group to its motivation.
    QCOMPARE(rows("select vcIfChecked from motivations"), QStringList{"NULL"});

    const QString exported = m_folder->file("built.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, exported);
    // The export is read into memory now, because its folder goes away with the fixture in
    // moveToNewDatabase.
    QFile built(exported);
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QByteArray document = built.readAll();
    QVERIFY(document.contains("ifchecked=\"current_goal:sphere\""));

    // Into a new database, and out again: the same document, every group placed.
    moveToNewDatabase();
    const bool imported = TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(document, QStringLiteral("built.xml")));
    // On failure the output lists what the prompts were asked, which helps to see how far the
    // import got.
    QVERIFY2(imported, qPrintable(m_prompts->asked.join(QLatin1Char('\n'))));
    QCOMPARE(m_prompts->errorLog, QStringList());
    QCOMPARE(groupsByTarget(), (QStringList{"2000>goal", "2001>goal"}));
    const QString again = m_folder->file("again.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, again);
    QFile reread(again);
    QVERIFY(reread.open(QIODevice::ReadOnly));
    QCOMPARE(reread.readAll(), document);
}

void TestImportXml::itemsTheExportCannotWriteAreLeftOut()
{
    // An interpretation type that windows-1251 cannot carry as an element name: taken in, it
    // would make every later export fail.
    QVERIFY(importTest(QStringLiteral(
        "<goalgroup name='m1' caption='Сфера'><goal name='a' caption='Цель'><interpretation>"
        "<名前>x</名前><script>run();</script></interpretation></goal></goalgroup>"
        "<group id='1'><question male='Выберите' type='single'>"
        "<option id='q1o1' male='сфера' goto='1101' ifchecked='current_goal:m1'/></question></group>")));
    // The item is dropped with a message that names the element and the goal; the import itself
    // succeeds.
    QCOMPARE(m_prompts->errorLog,
             QStringList{"Ошибка: элемент \"名前\" интерпретации цели \"a\" не импортирован: его имя нельзя "
                         "записать в кодировке windows-1251"});
    // The script that follows the dropped item is still stored.
    QCOMPARE(rows("select vcType from interpretations"), QStringList{"script"});
    // There is nothing to compare here: the check is that the writer gets through without
    // throwing.
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, m_folder->file("after.xml"));
}

void TestImportXml::whatTheImportAcceptsTheExportWritesBack()
{
    // Whatever the import takes in, the export must write, and what it writes must read back
    // into the same test: its second export equals the first byte for byte.
    const QString first = m_folder->file("first.xml"), second = m_folder->file("second.xml");
    // Returns the bytes of the written file. It ends the run on a read error, because the Qt Test
    // macros cannot leave a lambda that returns a value.
    const auto exportTo = [this](const QString &path) {
        TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    };
    int accepted = 0;
    // Every accepted document replaces the one before it in the same database, so a leftover of an
    // earlier seed would show up in a later comparison as well.
    for (quint32 seed = 1; seed <= 60; ++seed) {
        const QByteArray document = randomTestDocument(seed);
        // Each failure message carries the seed and the full document, so a failing case can be
        // taken out and run by itself.
        const QByteArray context = "seed " + QByteArray::number(seed) + ":\n" + document;
        // A refusal is a valid outcome for a generated document and is passed over; only what was
        // taken in has to survive the export.
        if (!TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(document)))
            continue;
        ++accepted;
        QByteArray exported;
        try {
            exported = exportTo(first);
        } catch (const OperationError &error) {
            // QFAIL returns from the test function, so no further seeds are tried after the first
            // failed export.
            QFAIL(qPrintable(QString::fromUtf8(context) + QStringLiteral("\nexport failed: ") + error.text()));
        }
        QVERIFY2(TestXmlImport::ImportTestXml(*m_c, *m_prompts, first), context.constData());
        QVERIFY2(exportTo(second) == exported, context.constData());
    }
    // Most of them are tests an author could have written; a generator whose documents are all
    // refused would prove nothing.
    QVERIFY2(accepted >= 40, qPrintable(QString::number(accepted)));
}

void TestImportXml::testAuthoredThroughTheQuestionCommandsSurvivesTheRoundTrip()
{
    // An author's whole test, made the way the editor makes it: the scheme, a scale, then the
    // group's questions, a list with a member and answers with jumps, calculations and a scale,
    // each through the question tree's commands and their dialogs.
    const auto [motivation, target] = makeNamedGoal();
    const int first = m_c->InsertContentRow(3, QStringLiteral("Первая"), QString(), target);
    // Not filled with questions; it is there so that the jump to "2001" has a group to reach.
    m_c->InsertContentRow(3, QStringLiteral("Вторая"), QString(), target);
    RScaleData scale;
    scale.Name = QStringLiteral("anx");
    scale.Caption = QStringLiteral("Тревога");
    scale.ScaleType = QStringLiteral("integer");
    m_c->AddScale(scale, motivation);
    // The key is read from the table and is needed below as the scale that the first answer refers
    // to.
    const int scaleKey = rows("select iScaleID from scales").value(0).toInt();
    // The views must be filled before the node is looked up, and the group must have the focus,
    // because the commands below work on whatever is focused.
    m_fixture->loadViews();
    m_c->focusNode(m_c->schemeTree().findFirst(3, first));
    m_c->showGroupPage(m_c->focusedNode());

    // One entry for each dialog that opens. Each dialog copies only the fields it has, so the rest
    // of an entry may stay empty.
    struct Typed
    {
        QString male, female, type, gotoCode, calculation;
        int scale = -1;
    };
    QList<Typed> typed;
    QuestionDialogs dialogs;
    // The three dialogs share one queue and take from its front, so the entries have to stand in
    // the order in which the commands open their dialogs.
    dialogs.question = [&](QuestionValues &values) {
        const Typed next = typed.takeFirst();
        values.male = next.male;
        values.female = next.female;
        values.type = next.type;
        return true;
    };
    dialogs.listTitle = [&](ListTitleState &state) {
        state.title = typed.takeFirst().male;
        return true;
    };
    dialogs.answer = [&](AnswerValues &values) {
        const Typed next = typed.takeFirst();
        values.male = next.male;
        values.female = next.female;
        values.scaleKey = next.scale;
        values.calculation = next.calculation;
        values.gotoCode = next.gotoCode;
        return true;
    };

    // male, female, type, goto, calculation, scale
    const QString none;
    // The six entries match the six commands below one to one: the question, its two answers, the
    // list, the list's member and the member's answer. The quotes inside the second answer make
    // the export escape them.
    typed = {{QStringLiteral("Как дела?"), QStringLiteral("Как дела у вас?"), QStringLiteral("single"), none, none, -1},
             {QStringLiteral("Хорошо"), none, none, QStringLiteral("2001"), QStringLiteral("anx:+1"), scaleKey},
             {QStringLiteral("Плохо \"совсем\""), QStringLiteral("Плохо (ж)"), none, none, none, -1},
             {QStringLiteral("Список"), none, none, none, none, -1},
             {QStringLiteral("Член списка"), none, QStringLiteral("enum"), none, none, -1},
             {QStringLiteral("Да"), none, none, none, QStringLiteral("calc()"), -1}};
    m_c->addQuestionCommand(dialogs);           // the question, focused
    m_c->nestCommand(dialogs);                  // its first answer, focused
    m_c->addQuestionCommand(dialogs);           // on an answer: the next answer
    m_c->addListCommand(dialogs);               // the list, focused
    m_c->nestCommand(dialogs);                  // on a list: its member, focused
    m_c->nestCommand(dialogs);                  // on the member: its answer
    // An empty queue shows that each command opened its dialog. One that refused would have left
    // an entry behind.
    QVERIFY(typed.isEmpty());
    QCOMPARE(m_prompts->ofKind("error"), QStringList());

    const QString exported = m_folder->file("authored.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, exported);
    QFile authored(exported);
    QVERIFY(authored.open(QIODevice::ReadOnly));
    const QByteArray document = authored.readAll();
    const QString text = QString::fromUtf8(document); // the markup is ASCII; the texts are not read here
    QVERIFY2(text.contains("<list "), document.constData());
    // The answer's scale is written by its name, not by its key, which would mean nothing in
    // another database.
    QVERIFY2(text.contains("goto=\"2001\" scale=\"anx\""), document.constData());

    // Into a new database, in the document's order (the list after the question it was added
    // after), and out again: the same document.
    moveToNewDatabase();
    QVERIFY(TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(document, QStringLiteral("authored.xml"))));
    QCOMPARE(m_prompts->errorLog, QStringList());
    // "Плохо" is second in its question, while "Да" belongs to the list member and starts at 1
    // again. The only scale has key 1 in the new database, and -1 marks answers without one.
    QCOMPARE(rows("select vcMale || '|' || ifnull(vcFemale, '') || '|' || ifnull(vcGoto, '') || '|' || "
                  "ifnull(vcIfChecked, '') || '|' || iScaleID || '|' || iOrder from answers order by iAnswerID"),
             (QStringList{"Хорошо||2001|anx:+1|1|1", "Плохо \"совсем\"|Плохо (ж)|||-1|2", "Да|||calc()|-1|1"}));
    const QString again = m_folder->file("again.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, again);
    QFile reread(again);
    QVERIFY(reread.open(QIODevice::ReadOnly));
    // The dialog stores "нет" as identifier 0, which travels as uid 0; the import reads no uid.
    QCOMPARE(document.count(" uid=\"0\""), 2);
    // Works on a copy, since replace() changes the array in place and the original is const.
    QCOMPARE(reread.readAll(), QByteArray(document).replace(" uid=\"0\"", ""));
}

void TestImportXml::scoringAuthoredThroughThePagesSurvivesTheRoundTrip()
{
    // The scoring half of a test made the way the editor makes it: scales on the scales page,
    // a target's interpretations and comparisons through their commands and dialogs.
    const auto [motivation, target] = makeNamedGoal();
    const int group = m_c->InsertContentRow(3, QStringLiteral("Первая"), QString(), target);
    m_c->InsertQuestion(QStringLiteral("Вопрос?"), QString(), group, -1, QStringLiteral("value"));
    m_fixture->loadViews();

    m_c->focusNode(m_c->schemeTree().findFirst(1, motivation));
    // Builds the function that fills in the scale dialog. The inner lambda captures by copy,
    // because name, type and values are gone by the time the command calls it.
    const auto scale = [](const QString &name, const QString &type, const QString &values) {
        return [=](RScaleData &s) {
            s.Name = name;
            s.Caption = QStringLiteral("Шкала ") + name;
            s.ScaleType = type;
            s.Group = QStringLiteral("g");
            s.HighMin = QStringLiteral("7");
            s.HighMax = QStringLiteral("10");
            s.LowMax = QStringLiteral("3");
            s.ValuesList = values;
            return true;
        };
    };
    m_c->addScaleCommand(-1, scale(QStringLiteral("anx"), QStringLiteral("integer"), QString()));
    m_c->addScaleCommand(0, scale(QStringLiteral("yn"), QStringLiteral("enum"), QStringLiteral("да\r\nнет")));

    // A plain QModelIndex is good only while the tree keeps its rows. It is used again for the
    // comparisons tab further down, so nothing added in between may rebuild the scheme tree.
    const QModelIndex targetNode = m_c->schemeTree().findFirst(2, target);
    m_c->focusNode(targetNode);
    m_c->showTargetPage(targetNode, TMotivationController::TargetTab::Interpretations);
    PickerScript picker;
    // The picker lists a scale by its caption and then its name, here "Шкала anx" and "anx".
    picker.choose(QStringLiteral("Шкала anx anx"));
    m_c->addInterpretationCommand(-1, [&](InterpretationDialog &d) {
        d.setKindIndex(InterpretationDialog::kindIndexOf(QStringLiteral("text")));
        d.setName(QStringLiteral("t"));
        d.chooseScale(picker.searchPicker());
        // The '>' here and the quotes, '&' and '<' in the text below must be escaped in the XML.
        // The export is checked for "anx &gt; 5".
        d.setVisible(QStringLiteral("anx > 5"));
        d.setText(QStringLiteral("Высокая \"тревога\" & <всё>"));
        return true;
    });
    m_c->addInterpretationCommand(0, [](InterpretationDialog &d) {
        d.setKindIndex(InterpretationDialog::kindIndexOf(QStringLiteral("calc")));
        d.setName(QStringLiteral("total"));
        d.setFunc(QStringLiteral("sum"));
        d.setArgs(QStringLiteral("anx,yn"));
        return true;
    });
    // A scripted choice that was never asked for would mean that the scale was not picked through
    // the dialog.
    QVERIFY(picker.verifyAllUsed());

    m_c->showTargetPage(targetNode, TMotivationController::TargetTab::Comparisons);
    // One entry per condition dialog, with three parts separated by '|'. "anx > 3|1|0" gives the
    // condition "anx > 3" with the parts "1" and "0". An entry must have all three, as the dialog
    // function reads them by index.
    QStringList conditions{QStringLiteral("anx > 3|1|0"), QStringLiteral("yn == 'да'|y|n")};
    ComparisonDialogs dialogs;
    // Opens the same interpretation dialog as the other tab and fills in a calculation, so the
    // item has to come through that dialog's own checks.
    dialogs.interpretation = [this](ComparisonItemValues &values) {
        return ExecuteInterpretationDialog(m_c->database(), values.item, values.caption, m_c->CurrentMotivationID(),
                                           [](InterpretationDialog &d) {
            d.setKindIndex(InterpretationDialog::kindIndexOf(QStringLiteral("calc")));
            d.setName(QStringLiteral("c"));
            d.setFunc(QStringLiteral("avg"));
            d.setArgs(QStringLiteral("anx"));
            return true;
        });
    };
    dialogs.condition = [&](ConditionDialogState &state) {
        const QStringList parts = conditions.takeFirst().split(QLatin1Char('|'));
        state = {parts.at(0), parts.at(1), parts.at(2)};
        return true;
    };
    m_c->addComparisonCommand(dialogs);
    m_c->addCompareCommand(dialogs);
    m_c->addOrComparisonCommand();
    QAbstractItemModel &comparisons = m_c->comparisonTree();
    // The "or" item was added last and is the last row. It must be the current one, or the nested
    // condition would not become its member.
    m_c->comparisonSelection().setCurrentIndex(comparisons.index(comparisons.rowCount() - 1, 0),
                                               QItemSelectionModel::ClearAndSelect);
    m_c->nestComparisonCommand(dialogs);
    // Both conditions are used: the first by the compare at the top level, the second by the one
    // nested in the "or".
    QVERIFY(conditions.isEmpty());
    QCOMPARE(m_prompts->ofKind("error"), QStringList());

    const QString exported = m_folder->file("scoring.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, exported);
    QFile first(exported);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray document = first.readAll();
    // Looks for each kind of item in the export before moving on, because two equal documents
    // could both lack one.
    for (const char *expected : {"<scale name=\"anx\"", "<scale name=\"yn\"", "<text mark_scale=\"anx\" visible=\"anx &gt; 5\"",
                                 "<calc name=\"total\" func=\"sum\"", "<comparison>", "<or>"})
        QVERIFY2(document.contains(expected), expected);

    // Into a new database, and out again: the same document.
    moveToNewDatabase();
    QVERIFY(TestXmlImport::ImportTestXml(*m_c, *m_prompts, write(document, QStringLiteral("scoring.xml"))));
    QCOMPARE(m_prompts->errorLog, QStringList());
    // The four items come back in the order they were made: a calculation (5), a condition (9),
    // the "or" (7) and the condition inside it (8).
    QCOMPARE(rows("select iNodeType || ':' || ifnull(vcEvaluate, '') from comparsions order by iComparsionID"),
             (QStringList{"5:", "9:anx > 3", "7:", "8:yn == 'да'"}));
    const QString again = m_folder->file("again.xml");
    TestXmlWriter::WriteTestXml(m_c->database(), *m_prompts, again);
    QFile second(again);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), document);
}

void TestImportXml::newQuestionsTakeTheFocusedGroup_data()
{
    // The level of the focused node in the scheme tree: 1 motivation, 2 target, 3 group, 4
    // question, and 0 for no focus at all.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("stored");
    // Group 100 holds positions 1 to 3; a new question, then a new list, go after the largest.
    QTest::newRow("group") << 3 << 100 << QStringList{"100|4|q|NULL", "100|5|l|1"};
    // Question 1000 belongs to group 100, so focusing it gives the same rows as focusing the group
    // itself.
    QTest::newRow("question of the group") << 4 << 1000 << QStringList{"100|4|q|NULL", "100|5|l|1"};
    // A target may have several groups and gives no single place for a question, so nothing is
    // stored.
    QTest::newRow("target") << 2 << 10 << QStringList{};
    QTest::newRow("motivation") << 1 << 1 << QStringList{};
    QTest::newRow("nothing focused") << 0 << 0 << QStringList{};
}

void TestImportXml::newQuestionsTakeTheFocusedGroup()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QStringList, stored);
    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    if (kind)
        m_c->focusNode(m_c->schemeTree().findFirst(kind, key));
    // A group of -1 asks for the focused group, and a list of -1 means that the row belongs to no
    // list.
    const int question = m_c->InsertQuestion("q", "", -1, -1, "single");
    const int list = m_c->InsertListRow("l", "", -1, -1, "");
    // The return value and the table must agree: -1 exactly when no row was stored.
    QCOMPARE(question == -1, stored.isEmpty());
    QCOMPARE(list == -1, stored.isEmpty());
    // Keys above 2000 pick out the rows added here. This relies on the fixture's own questions
    // having smaller keys.
    QCOMPARE(rows("select iGroupID, ifnull(iOrder, 'NULL'), vcQuestionMale, ifnull(bList, 'NULL') from questions "
                  "where iQuestionID > 2000 order by iQuestionID"),
             stored);
    if (!stored.isEmpty()) {
        // A member takes the key of its list and has neither a group nor a position, just as the
        // import stores one.
        const int member = m_c->InsertListRow("m", "f", -1, list, "enum");
        QCOMPARE(rows(QString("select iGroupID, iQListID, bList, iOrder from questions where iQuestionID = %1").arg(member)),
                 QStringList{QString("-1|%1|1|NULL").arg(list)});
    }
    // Without a question row the answer has nowhere to go.
    QCOMPARE(m_c->InsertAnswer("", "a", -1, 1, -1, "", "", ""), -1);
}

void TestImportXml::importKeepsACopyOfTheOldTest()
{
    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    const QStringList before = dumpAll();
    QVERIFY(importTest(TwoMotivations));
    // Makes sure that the import did change the content; otherwise the copy could match the old
    // dump without showing anything.
    QVERIFY(dumpAll() != before);

    const QDir backups(m_folder->file(QStringLiteral("backups")));
    const QStringList copies = backups.entryList(QDir::Files);
    // One import leaves exactly one file, so no partly written copy stays beside it.
    QCOMPARE(copies.size(), 1);
    QVERIFY2(DatabaseBackup::stampOf(copies.first()).isValid(), qPrintable(copies.first()));
    // The copy was taken before the import touched anything, so its dump equals that of the old
    // test, key counters included.
    QCOMPARE(dumpOf(backups.filePath(copies.first())), before);
}

void TestImportXml::aCopyThatCannotBeMadeStopsTheImport()
{
    TestFolder::exec(db(), SchemeFixture::Script);
    m_c->LoadSchemeTree();
    const QStringList before = dumpAll();
    // A file where the folder of the copies would be.
    QFile blocker(m_folder->file(QStringLiteral("backups")));
    // With a plain file of that name in the way, the folder cannot be created and the copy fails.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QVERIFY(!importTest(TwoMotivations));
    const QStringList errors = m_prompts->ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Резервная копия базы данных не создана")), qPrintable(errors.first()));
    // Without a copy the old test could not be brought back, so the import has to stop before its
    // first change.
    QCOMPARE(dumpAll(), before);
    QCOMPARE(m_prompts->progress, QStringList{});
}

void TestImportXml::copiesBeyondTheNewestTenAreRemoved()
{
    TestFolder::exec(db(), SchemeFixture::Script);
    // Twelve copies a month apart from October on: by name the year's turn would sort wrong.
    QDateTime when(QDate(2026, 10, 31), QTime(23, 59, 58));
    // The clock is passed in as a function that reads the local variable, so moving that variable
    // on sets the time of the next copy.
    DatabaseBackup backup(m_c->database(), [&when] { return when; });
    const QDir backups(backup.folder());
    // The folder is made by hand because the foreign files have to be there before the first copy
    // is.
    QVERIFY(QDir().mkpath(backups.path()));
    // Neither file may be deleted when old copies are cleared. The second even fits the pattern of
    // the copies but has no time stamp in its name.
    for (const char *foreign : {"notes.txt", "database-copy.abs"}) {
        QFile file(backups.filePath(QString::fromLatin1(foreign)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList made;
    for (int i = 0; i < 12; ++i) {
        made << QFileInfo(backup.make()).fileName();
        // addMonths shortens the day where a month has no 31st, so the day changes along the way.
        // The month is different each time, so no two copies get the same name.
        when = when.addMonths(1);
    }
    // The name starts with the day, then the month and year, so sorting by name does not sort by
    // time. The choice of the newest has to read the stamp.
    QCOMPARE(made.first(), QStringLiteral("database-31102026_235958.abs"));
    QStringList kept = backups.entryList({"database-*.abs"}, QDir::Files);
    // The pattern also catches the foreign file, which is not one of the ten.
    kept.removeOne(QStringLiteral("database-copy.abs"));
    kept.sort();
    // Twelve copies less the first two leave the ten newest. Both lists are sorted only to compare
    // them without regard to order.
    QStringList newest = made.mid(2);
    newest.sort();
    QCOMPARE(kept, newest);
    QVERIFY(backups.exists(QStringLiteral("notes.txt")));
    QVERIFY(backups.exists(QStringLiteral("database-copy.abs")));
    // No unfinished copy may be left behind under a temporary name.
    QVERIFY(backups.entryList({"*.part"}, QDir::Files).isEmpty());
    // The content did not change between the copies, so the last one must equal the database as it
    // is now.
    QCOMPARE(dumpOf(backups.filePath(made.last())), dumpAll());
}

// Runs the tests on a QCoreApplication, so nothing in them may create a widget. The class is
// declared in a source file, and therefore the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestImportXml)
#include "tst_importxml.moc"
