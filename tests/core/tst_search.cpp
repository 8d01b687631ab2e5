/*
 * Checks how a record is found by its text: rows of a query become items, the typed text narrows
 * them, and the chosen text leads back to a key. The plain picker merges items that read alike,
 * the question picker marks and reorders them instead, and the search over groups and questions
 * first gathers its texts in MEMORY.findtable. The tests share one database, emptied before each
 * of them, and insert the rows they need. A PickerScript answers in place of the user and records
 * what it was asked, while ScriptedPrompts counts how often the busy state was entered and whether
 * it was left.
 */
#include "scripteddialogs.h"
#include "scriptedprompts.h"
#include "core/search/groupquestionsearch.h"
#include "core/search/tcommsearchcontroller.h"
#include "core/search/tsearchcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "testfolder.h"

#include <QSqlQuery>
#include "core/search/searchitemmodel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// Lets the enum serve as a column type in the data tables. It has to stand at global scope, ahead
// of the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(SearchTarget::Kind)

namespace {

// Items keyed 1, 2, 3... in list order.
QList<SearchItem> itemsOf(const QStringList &texts)
{
    QList<SearchItem> items;
    for (int i = 0; i < texts.size(); ++i) {
        SearchItem item;
        // The key records the place in the input, so an expected list also tells which of several
        // equal texts was kept.
        item.key = i + 1;
        item.text = texts.at(i);
        items << item;
    }
    return items;
}

// "key:text", with a trailing "*" for a marked item.
QStringList describe(const QList<SearchItem> &items)
{
    // The text goes in untrimmed, so key 2 with a leading space reads "2: вопрос о работе", and a
    // marked item reads "2:Вопрос два*".
    QStringList result;
    for (const SearchItem &item : items)
        result << QString::number(item.key) + QLatin1Char(':') + item.text + (item.marked ? QStringLiteral("*") : QString());
    return result;
}

QStringList queryRows(const QString &statement)
{
    // Meant for statements with three columns; a NULL comes out as an empty string.
    QSqlQuery query = Sql::run(ContentDatabase::connection(), statement);
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString() + QLatin1Char('|')
                    + query.value(2).toString();
    return rows;
}

// Puts the question in group 1. A listId of -1 means it stands in the group itself, any other
// value is the id of the list question that holds it. The community is a QVariant so that an
// invalid one stores NULL, which differs from 0.
void insertQuestion(int id, int listId, bool isList, const QVariant &community, const QString &type,
                    const QString &male, const QString &female)
{
    Sql::run(ContentDatabase::connection(),
             QStringLiteral("insert into questions (iQuestionID, iGroupID, iQListID, bList, iCommunity, vcQuestionType, "
                            "vcQuestionMale, vcQuestionFemale) values (:1, 1, :2, :3, :4, :5, :6, :7)"),
             {{":1", id}, {":2", listId}, {":3", isList}, {":4", community}, {":5", type}, {":6", male}, {":7", female}});
}

}

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void filterItems_data();
    void filterItems();
    void filterAgreesWithPairwiseMerging();
    void pickerReadsDataSetAndLeavesItsPosition_data();
    void pickerReadsDataSetAndLeavesItsPosition();
    void pickerExecute_data();
    void pickerExecute();

    void questionPickerMarksSkipsAndOrders_data();
    void questionPickerMarksSkipsAndOrders();
    void questionPickerFilterHidesWithoutMerging_data();
    void questionPickerFilterHidesWithoutMerging();

    void groupQuestionSearchTexts();
    void groupQuestionSearchTarget_data();
    void groupQuestionSearchTarget();
    void findTableEmptiedBetweenSearches();
    void longSearchTextKeptWhole();
    void failedSearchTakesHourglassAway();
    void listModelShowsTheSecondTextAndReplacesWhole();

private:
    void buildScheme();

    // Lives as long as the test object, and so beyond cleanupTestCase(), which closes the database
    // inside it.
    TestFolder m_folder;
};

// One file for the whole run: making the schema is the slow part, emptying it is not.
void TestSearch::initTestCase()
{
    ContentDatabase::openOrCreate(m_folder.databasePath());
}

void TestSearch::cleanupTestCase()
{
    ContentDatabase::close();
}

void TestSearch::init()
{
    QSqlDatabase db = ContentDatabase::connection();
    // One transaction turns the six deletes into a single commit. If a check fails here, Qt Test
    // skips the test function that would have followed.
    QVERIFY(db.transaction());
    // MEMORY.findtable is not among these tables, so what one search put there is still present
    // when the next begins. The search has to clear it itself.
    for (const char *table : {"motivations", "targets", "groups", "questions", "scales", "functions"})
        Sql::run(db, QStringLiteral("delete from ") + QLatin1String(table));
    QVERIFY(db.commit());
}

// Two motivations with a target each. Groups 1 and 2 read alike apart from letter case, and
// the lower-case one is stored first, so "the first of equal texts" is the first in the listing
// order, not the lower key. Group 3 is blank; group 4 has only a code; question 2 is blank.
void TestSearch::buildScheme()
{
    // The padded texts are there for trimming: '  Мотивация А ' and ' Цель 1 ' must come out as
    // "(Мотивация А, Цель 1)". Of five groups and three questions, one blank group and one blank
    // question drop out, which leaves six search rows. Two of those read alike, so a picker is
    // offered five. Changing a row here changes the counts that several tests expect.
    const QSqlDatabase db = ContentDatabase::connection();
    Sql::runScript(db, QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationText) values (1, '  Мотивация А ')\n"
        "insert into motivations (iMotivationID, vcMotivationText) values (2, 'Мотивация Б')\n"
        "insert into targets (iTargetID, iMotivationID, vcTargetText) values (1, 1, ' Цель 1 ')\n"
        "insert into targets (iTargetID, iMotivationID, vcTargetText) values (2, 2, 'Цель 2')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName) values (1, 1, 'общая', 'группа')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName) values (2, 1, 'Общая', 'группа')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName) values (3, 2, '  ', ' ')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName) values (4, 2, '', 'Код2001')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupName) values (5, 2, ' Анкета ', '')\n"
        "insert into questions (iQuestionID, iGroupID, vcQuestionMale) values (1, 1, ' Как дела? ')\n"
        "insert into questions (iQuestionID, iGroupID, vcQuestionMale) values (2, 4, '   ')\n"
        "insert into questions (iQuestionID, iGroupID, vcQuestionMale) values (3, 5, 'Возраст')"));
}

void TestSearch::filterItems_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("visible");

    const QStringList abc = {"Альфа", "Бета", "Гамма"};
    QTest::newRow("empty edit lists every item") << abc << "" << QStringList{"1:Альфа", "2:Бета", "3:Гамма"};
    QTest::newRow("blank edit lists every item") << abc << "   " << QStringList{"1:Альфа", "2:Бета", "3:Гамма"};
    QTest::newRow("nothing matches") << abc << "Дельта" << QStringList{};
    // The letters are Cyrillic, so folding only ASCII would lose items 1, 3 and 4.
    QTest::newRow("Cyrillic without regard to case")
        << QStringList{"Мотивация труда", "Цель", "МОТИВЫ", "мотивация"} << "мОТИв"
        << QStringList{"1:Мотивация труда", "3:МОТИВЫ", "4:мотивация"};
    QTest::newRow("edit text trimmed") << QStringList{"Цель года", "Цель"} << "  цель года  "
                                       << QStringList{"1:Цель года"};
    // Trimming affects the ends of the typed text and not its middle: "ль г" must not match
    // "Цельгода".
    QTest::newRow("inner spaces of the edit count") << QStringList{"Цель года", "Цельгода"} << "ль г"
                                                    << QStringList{"1:Цель года"};
    // Texts are equal when they match after trimming and without regard to case. Items 2 and 4
    // merge into 1, and 6 into 5, while 3 stays because Ц2 differs from Ц.
    QTest::newRow("equal texts shown once, the first kept")
        << QStringList{"Группа (М, Ц)", "  группа (м, ц) ", "Группа (М, Ц2)", "ГРУППА (М, Ц)", "Ёлка", "ёлка "} << ""
        << QStringList{"1:Группа (М, Ц)", "3:Группа (М, Ц2)", "5:Ёлка"};
    // Item 3 merges into item 2, and the survivor keeps its own leading space: trimming serves the
    // comparison and does not alter the item.
    QTest::newRow("merging among the matches")
        << QStringList{"Другое", " вопрос о работе", "Вопрос о работе ", "Вопрос о доме"} << "РАБОТ"
        << QStringList{"2: вопрос о работе"};
    // Merging needs the whole text to be equal, whereas matching is satisfied by a part of it.
    QTest::newRow("a text inside another is not equal to it") << QStringList{"Цель", "Цель года"} << "цель"
                                                              << QStringList{"1:Цель", "2:Цель года"};
}

void TestSearch::filterItems()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, edit);
    QFETCH(QStringList, visible);
    // The leading :: is needed, because inside the class the plain name finds the test method of
    // the same name.
    QCOMPARE(describe(::filterItems(itemsOf(texts), edit)), visible);
}

// A long list of look-alike texts, filtered both by filterItems and by the plain rule: keep a
// matching item unless a kept one's trimmed text equals its own without regard to case.
void TestSearch::filterAgreesWithPairwiseMerging()
{
    // The third stem starts with a letter outside the basic plane, stored as two UTF-16 units, so
    // folding case one unit at a time would go wrong on it.
    const QStringList stems = {"Группа %1 (Мотивация, Цель)", "ёлка %1", "𐐀 знак %1", "Ответственность-%1"};
    // The fixed seed gives the same list on each run, so a failure can be repeated.
    QRandomGenerator random(11);
    QStringList texts;
    // Four stems and 150 numbers allow at most 600 different texts once case and padding are
    // ignored, so 3000 draws are bound to contain many repeats.
    for (int i = 0; i < 3000; ++i) {
        QString text = stems.at(random.bounded(stems.size())).arg(random.bounded(150));
        switch (random.bounded(4)) {
        case 0: text = text.toUpper(); break;
        case 1: text = text.toLower(); break;
        case 2: text = QStringLiteral("  ") + text + QLatin1Char(' '); break;
        default: break;
        }
        texts << text;
    }
    const QList<SearchItem> items = itemsOf(texts);

    // The null edit matches every item. The two in the middle differ in case from their stems, and
    // "7 (" runs from the number into the bracket, so it matches just the first stem, with numbers
    // such as 7 and 17.
    for (const QString &edit : {QString(), QStringLiteral("ЁЛК"), QStringLiteral("𐐨 ЗНАК 1"), QStringLiteral("7 (")}) {
        QList<SearchItem> expected;
        for (const SearchItem &item : items) {
            if (!item.text.contains(edit.trimmed(), Qt::CaseInsensitive))
                continue;
            // Compares with each kept item in turn. This is slow but plainly the rule itself, and
            // with no more than 600 items kept it remains affordable.
            const bool seen = std::any_of(expected.cbegin(), expected.cend(), [&](const SearchItem &kept) {
                return kept.text.trimmed().compare(item.text.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (!seen)
                expected << item;
        }
        // Guards against an empty agreement: two lists with nothing in them would compare equal
        // and prove nothing.
        QVERIFY(expected.size() > 1);
        QCOMPARE(describe(::filterItems(items, edit)), describe(expected));
    }
}

void TestSearch::pickerReadsDataSetAndLeavesItsPosition_data()
{
    QTest::addColumn<int>("position");
    // The two special positions are negative numbers in Qt, so they can share an int column with
    // real row numbers.
    QTest::newRow("before the first row") << int(QSql::BeforeFirstRow);
    QTest::newRow("on the first row") << 0;
    QTest::newRow("on a middle row") << 2;
    QTest::newRow("after the last row") << int(QSql::AfterLastRow);
}

void TestSearch::pickerReadsDataSetAndLeavesItsPosition()
{
    QFETCH(int, position);
    const QSqlDatabase db = ContentDatabase::connection();
    // Scales 10 and 30 read alike in both columns, which gives the filter something to merge while
    // the full list keeps them apart.
    Sql::runScript(db, QStringLiteral(
        "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (10, 'Тревожность', 'T1')\n"
        "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (20, 'Лидерство', 'L1')\n"
        "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (30, 'Тревожность', 'T1')\n"
        "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (40, 'Воля', 'V1')"));
    QSqlQuery scales = Sql::run(
        db, QStringLiteral("select vcScaleCaption || ' ' || vcScaleName as vcFullScaleName, * from scales order by iScaleID"));
    // seek() treats a negative index as a request to go before the first row, so the place after
    // the last row can only be reached by stepping through with next().
    if (position == QSql::AfterLastRow) {
        while (scales.next()) {
        }
    } else {
        scales.seek(position);
    }
    // Confirms the starting position first; otherwise the same check at the end could pass or fail
    // for the wrong reason.
    QCOMPARE(scales.at(), position);

    TSearchController controller;
    // The controller holds a pointer to the query, so the query is declared first and outlives it.
    controller.DataSet = &scales;
    controller.KeyFieldName = QStringLiteral("iScaleID");
    controller.DisplayFieldName = QStringLiteral("vcFullScaleName");
    controller.Fill();
    controller.Fill(); // a second fill starts the list afresh

    // Four items after two fills, not eight. The list keeps both equal scales, and the merging
    // happens in visibleItems(), where 30 gives way to 10.
    QCOMPARE(describe(controller.items()),
             (QStringList{"10:Тревожность T1", "20:Лидерство L1", "30:Тревожность T1", "40:Воля V1"}));
    QCOMPARE(describe(controller.visibleItems(QString())),
             (QStringList{"10:Тревожность T1", "20:Лидерство L1", "40:Воля V1"}));
    // Filling has to read rows from start to end, so the position must be put back afterwards,
    // including when it was outside the rows.
    QCOMPARE(scales.at(), position);
}

void TestSearch::pickerExecute_data()
{
    QTest::addColumn<QString>("choice"); // a null string cancels
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("withPicker"); // false: nothing to ask with

    // Four functions are inserted, but 'тревожность ' equals 'Тревожность' once trimmed and
    // folded, so the picker is offered three.
    const QStringList once{QStringLiteral("search|3|")};
    QTest::newRow("a distinct text") << QStringLiteral("Воля") << true << 40 << once << true;
    QTest::newRow("the first of equal texts") << QStringLiteral("Тревожность") << true << 10 << once << true;
    QTest::newRow("cancelled") << QString() << false << 0 << once << true;
    // The script reports a text it could not find with a second entry. For the controller the
    // outcome equals a cancel: false, key 0 and no text.
    QTest::newRow("not in the list") << QStringLiteral("Дельта") << false << 0
                                     << QStringList{QStringLiteral("search|3|"), QStringLiteral("search-missing|Дельта|")}
                                     << true;
    QTest::newRow("no picker chooses nothing") << QString() << false << 0 << QStringList{} << false;
}

void TestSearch::pickerExecute()
{
    QFETCH(QString, choice);
    QFETCH(bool, chosen);
    QFETCH(int, key);
    QFETCH(QStringList, asked);
    QFETCH(bool, withPicker);
    const QSqlDatabase db = ContentDatabase::connection();
    Sql::runScript(db, QStringLiteral(
        "insert into functions (iFunctionID, vcFunctionName) values (10, 'Тревожность')\n"
        "insert into functions (iFunctionID, vcFunctionName) values (20, 'Лидерство')\n"
        "insert into functions (iFunctionID, vcFunctionName) values (30, 'тревожность ')\n"
        "insert into functions (iFunctionID, vcFunctionName) values (40, 'Воля')"));
    QSqlQuery functions = Sql::run(db, QStringLiteral("select * from functions order by iFunctionID"));

    PickerScript picker;
    // A null string means cancel, which is why the test asks isNull(); an empty but non-null
    // string would count as a choice.
    if (withPicker && choice.isNull())
        picker.cancel();
    else if (withPicker)
        picker.choose(choice);
    TSearchController controller;
    controller.DataSet = &functions;
    controller.KeyFieldName = QStringLiteral("iFunctionID");
    controller.DisplayFieldName = QStringLiteral("vcFunctionName");

    // A default-made SearchPicker has nothing to ask with. Execute() must then return false and
    // leave the script's record empty.
    QCOMPARE(controller.Execute(withPicker ? picker.searchPicker() : SearchPicker()), chosen);
    QCOMPARE(picker.asked, asked);
    // The result is checked after failures too, since a caller may read the key without looking at
    // the return value.
    QCOMPARE(controller.ResultKey, key);
    QCOMPARE(controller.ResultText, chosen ? choice : QString());
}

void TestSearch::questionPickerMarksSkipsAndOrders_data()
{
    QTest::addColumn<int>("community");
    QTest::addColumn<bool>("withCommunityColumn");
    QTest::addColumn<QStringList>("items");

    // The remaining four never appear: 3 is a list standing in the group itself, 6 is blank, and 7
    // and 9 are excluded by the query.
    const QStringList unmarked = {"1:Вопрос один", "2:Вопрос два", "4:Член списка", "5:Вложенный список",
                                  "8:Вопрос восемь", "10:Только женский"};
    // Marked items move to the front, and both halves keep the order of the query: 2, 4, 10 and
    // then 1, 5, 8.
    QTest::newRow("community 3 first, marked")
        << 3 << true
        << QStringList{"2:Вопрос два*", "4:Член списка*", "10:Только женский*", "1:Вопрос один",
                       "5:Вложенный список", "8:Вопрос восемь"};
    // Questions 1 and 5 do have community 0, yet nothing is marked, so 0 counts as having no
    // community rather than as one to look for.
    QTest::newRow("community 0 marks nothing") << 0 << true << unmarked;
    QTest::newRow("a negative community marks nothing") << -3 << true << unmarked;
    QTest::newRow("a community nobody has") << 7 << true << unmarked;
    // Without the column the picker must still work, just with no marks, even though community 3
    // is asked for.
    QTest::newRow("a data set without iCommunity") << 3 << false << unmarked;
}

void TestSearch::questionPickerMarksSkipsAndOrders()
{
    QFETCH(int, community);
    QFETCH(bool, withCommunityColumn);
    QFETCH(QStringList, items);

    insertQuestion(1, -1, false, 0, "t", "Вопрос один", "");
    insertQuestion(2, -1, false, 3, "t", "Вопрос два", "");
    insertQuestion(3, -1, true, 3, "t", "Список", "");             // a list of the group itself
    insertQuestion(4, 3, false, 3, "t", "Член списка", "");
    insertQuestion(5, 3, true, 0, "t", "Вложенный список", "");    // a list inside a list stays
    insertQuestion(6, -1, false, 3, "t", "   ", " ");              // blank
    insertQuestion(7, -1, false, 3, "", "Без типа", "");           // not a candidate
    insertQuestion(8, -1, false, QVariant(), "t", "Вопрос восемь", "");
    insertQuestion(9, -1, false, 3, "t", "Редактируемый", "");     // the question being edited
    insertQuestion(10, -1, false, 3, "t", "", "Только женский");

    // Leaving iCommunity out of the select is the whole difference between the two kinds of data
    // set; the rows are the same.
    const QString columns = withCommunityColumn ? QStringLiteral("iQListID, bList, iQuestionID, iCommunity, ")
                                                : QStringLiteral("iQListID, bList, iQuestionID, ");
    // The query itself removes questions without a type and the one being edited. Male and female
    // text are joined, so question 10 is found by its female text alone. The rows use empty
    // strings and not NULL, because in SQL joining with NULL gives NULL.
    QSqlQuery candidates = Sql::run(
        ContentDatabase::connection(),
        QStringLiteral("select ") + columns
            + QStringLiteral("vcQuestionMale||''||vcQuestionFemale as vcData from questions where ((vcQuestionType is "
                             "not null) and (vcQuestionType <> '')) and (iQuestionID <> :1) order by iQuestionID"),
        {{":1", 9}});

    PickerScript picker;
    picker.choose(QStringLiteral("Член списка"));
    TCommSearchController controller;
    controller.DataSet = &candidates;
    controller.KeyFieldName = QStringLiteral("iQuestionID");
    controller.DisplayFieldName = QStringLiteral("vcData");
    controller.CommunityToMark = community;
    controller.QuestionID = 9;

    QVERIFY(controller.Execute(picker.commSearchPicker()));
    QCOMPARE(describe(controller.items()), items);
    // Six candidates are offered in each data row, since marking changes their order and not their
    // number.
    QCOMPARE(picker.asked, QStringList{QStringLiteral("commsearch|6|")});
    QCOMPARE(controller.ResultKey, 4);
    // The choice is returned in ResultKey, and the id of the edited question stays as it was set.
    QCOMPARE(controller.QuestionID, 9);
}

void TestSearch::questionPickerFilterHidesWithoutMerging_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("empty edit") << "" << QStringList{"1:Вопрос о работе*", "2:вопрос о доме", "3:Вопрос о работе"};
    // Items 1 and 3 have the same text and both stay, unlike in filterItems(): here they stand for
    // different questions and may differ in their mark.
    QTest::newRow("equal texts both stay") << "  РАБОТ " << QStringList{"1:Вопрос о работе*", "3:Вопрос о работе"};
    QTest::newRow("nothing matches") << "отдых" << QStringList{};
}

void TestSearch::questionPickerFilterHidesWithoutMerging()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, visible);
    QList<SearchItem> items = itemsOf({"Вопрос о работе", "вопрос о доме", "Вопрос о работе"});
    // Marked by hand, so the expected lists also show that filtering carries the mark along.
    items[0].marked = true;
    QCOMPARE(describe(filterCommItems(items, edit)), visible);
}

void TestSearch::groupQuestionSearchTexts()
{
    buildScheme();
    ScriptedPrompts prompts;
    PickerScript picker;
    picker.cancel();
    GroupQuestionSearch search(ContentDatabase::connection(), prompts);
    // The table is filled before the picker is asked, so a cancelled run is enough to inspect its
    // contents.
    QCOMPARE(search.run(picker.searchPicker()).kind, SearchTarget::None);

    // A row carries either a group or a question id, with -1 in the other column. Groups come
    // before questions. Within the groups the order fits the titles as stored: '' for 4, then '
    // Анкета ' with its leading space, then 'Общая' ahead of 'общая', because capitals have lower
    // codes. The ids alone would give 1, 2, 4, 5.
    QCOMPARE(queryRows(QStringLiteral("select iGroupID, iQuestionId, vcSearchField from MEMORY.findtable "
                                      "order by iRecordID")),
             (QStringList{"4|-1|Код2001 (Мотивация Б, Цель 2)",
                          "5|-1|Анкета (Мотивация Б, Цель 2)",
                          "2|-1|Общая группа (Мотивация А, Цель 1)",
                          "1|-1|общая группа (Мотивация А, Цель 1)",
                          "-1|1|Как дела? (Мотивация А, Цель 1)",
                          "-1|3|Возраст (Мотивация Б, Цель 2)"}));
    // The two groups that read alike are offered once.
    QCOMPARE(picker.asked, QStringList{QStringLiteral("search|5|")});
    QVERIFY(prompts.asked.isEmpty());
    // A depth of 0 with one entry means that the busy state was entered once and left again.
    QCOMPARE(prompts.busyDepth, 0);
    QCOMPARE(prompts.busyTimes, 1);
}

void TestSearch::groupQuestionSearchTarget_data()
{
    QTest::addColumn<QString>("choice"); // a null string cancels
    QTest::addColumn<SearchTarget::Kind>("kind");
    QTest::addColumn<int>("key");

    QTest::newRow("a group") << "Код2001 (Мотивация Б, Цель 2)" << SearchTarget::Group << 4;
    // Groups 1 and 2 both match this text without regard to case. Group 2 comes earlier in the
    // find table, so it is the one returned.
    QTest::newRow("the first of two equal groups") << "Общая группа (Мотивация А, Цель 1)" << SearchTarget::Group << 2;
    QTest::newRow("a question") << "Возраст (Мотивация Б, Цель 2)" << SearchTarget::Question << 3;
    QTest::newRow("cancelled") << QString() << SearchTarget::None << 0;
}

void TestSearch::groupQuestionSearchTarget()
{
    QFETCH(QString, choice);
    QFETCH(SearchTarget::Kind, kind);
    QFETCH(int, key);
    buildScheme();
    ScriptedPrompts prompts;
    PickerScript picker;
    if (choice.isNull())
        picker.cancel();
    else
        picker.choose(choice);

    // The search object is a temporary that ends with this statement; the target is kept by value
    // and stays usable.
    const SearchTarget target = GroupQuestionSearch(ContentDatabase::connection(), prompts).run(picker.searchPicker());
    QCOMPARE(target.kind, kind);
    QCOMPARE(target.key, key);
    // Asked once, and the choice was in the list.
    QCOMPARE(picker.asked, QStringList{QStringLiteral("search|5|")});
}

void TestSearch::findTableEmptiedBetweenSearches()
{
    buildScheme();
    ScriptedPrompts prompts;
    PickerScript picker;
    // The same object serves both runs, so rows or counters left over from the first would show up
    // in the second.
    GroupQuestionSearch search(ContentDatabase::connection(), prompts);
    picker.cancel();
    search.run(picker.searchPicker());
    // Takes away one group and one question. Four of the six rows remain, and with the equal
    // groups merged the second picker is offered three instead of five.
    Sql::runScript(ContentDatabase::connection(), QStringLiteral("delete from groups where iGroupID = 4\n"
                                                                 "delete from questions where iQuestionID = 3"));
    picker.choose(QStringLiteral("Как дела? (Мотивация А, Цель 1)"));
    const SearchTarget target = search.run(picker.searchPicker());

    QCOMPARE(queryRows(QStringLiteral("select iGroupID, iQuestionId, vcSearchField from MEMORY.findtable "
                                      "order by iRecordID")),
             (QStringList{"5|-1|Анкета (Мотивация Б, Цель 2)",
                          "2|-1|Общая группа (Мотивация А, Цель 1)",
                          "1|-1|общая группа (Мотивация А, Цель 1)",
                          "-1|1|Как дела? (Мотивация А, Цель 1)"}));
    // The script keeps adding to its record, so both questions are listed in order.
    QCOMPARE(picker.asked, (QStringList{QStringLiteral("search|5|"), QStringLiteral("search|3|")}));
    QVERIFY(prompts.asked.isEmpty());
    QCOMPARE(target.kind, SearchTarget::Question);
    QCOMPARE(target.key, 1);
}

void TestSearch::longSearchTextKeptWhole()
{
    buildScheme();
    // The text is bound as a parameter and must come back in full, with the motivation and target
    // still attached behind it.
    const QString longText = QString(6000, QChar(u'ж'));
    Sql::run(ContentDatabase::connection(), QStringLiteral("update questions set vcQuestionMale = :1 where iQuestionID = 3"),
             {{":1", longText}});
    ScriptedPrompts prompts;
    // Fills the table without asking a picker, as the stored text is the sole concern here.
    GroupQuestionSearch(ContentDatabase::connection(), prompts).fillFindTable();
    QCOMPARE(Sql::scalar(ContentDatabase::connection(),
                         QStringLiteral("select vcSearchField from MEMORY.findtable where iQuestionId = 3"))
                 .toString(),
             longText + QStringLiteral(" (Мотивация Б, Цель 2)"));
}

void TestSearch::failedSearchTakesHourglassAway()
{
    buildScheme();
    // A QSqlDatabase copy is a handle to the same connection, so the drop and the rollback below
    // act on the database that the other tests use.
    QSqlDatabase db = ContentDatabase::connection();
    // Inside a transaction, so the table is back for whatever runs next.
    QVERIFY(db.transaction());
    Sql::run(db, QStringLiteral("drop table questions"));
    ScriptedPrompts prompts;
    PickerScript picker;
    // With the table gone, the search fails while it collects texts, before the picker has been
    // asked. The exception has to reach the caller.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, GroupQuestionSearch(db, prompts).run(picker.searchPicker()));
    // Rolls back ahead of the remaining checks, because a failing check returns from the function
    // at once and would leave the transaction open.
    QVERIFY(db.rollback());
    QCOMPARE(prompts.busyTimes, 1);
    // The busy state has to end even when run() is left by an exception; otherwise the hourglass
    // would stay after the error.
    QCOMPARE(prompts.busyDepth, 0);
    QVERIFY(prompts.asked.isEmpty());
    QVERIFY(picker.asked.isEmpty());
}

void TestSearch::listModelShowsTheSecondTextAndReplacesWhole()
{
    SearchItemModel model;
    // The tester follows the model's signals and complains about inconsistent ones. It is created
    // before the first setItems() so that it sees each change, and after the model so that it is
    // destroyed first.
    QAbstractItemModelTester tester(&model);
    // The values are the key, the text, a second text to show instead, the tag and the mark.
    SearchItem plain{1, QStringLiteral("первый"), QString(), 0, false};
    SearchItem shown{2, QStringLiteral("второй"), QStringLiteral("показан"), 7, true};
    model.setItems({plain, shown});
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex second = model.index(1, 0);
    // The list displays the second text where there is one, while TextRole still returns the
    // first. An item without a second text, such as the one in row 0, displays its plain text.
    QCOMPARE(second.data().toString(), QStringLiteral("показан"));
    QCOMPARE(second.data(SearchItemModel::TextRole).toString(), QStringLiteral("второй"));
    QCOMPARE(second.data(SearchItemModel::KeyRole).toInt(), 2);
    QCOMPARE(second.data(SearchItemModel::TagRole).toInt(), 7);
    QVERIFY(second.data(SearchItemModel::MarkedRole).toBool());
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("первый"));
    // A new list takes the place of the old one, so the count falls from two to one and then to
    // none instead of growing.
    model.setItems({shown});
    QCOMPARE(model.rowCount(), 1);
    model.setItems({});
    QCOMPARE(model.rowCount(), 0);
}

// No test here touches a widget, so a core application is enough and the run needs no display.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
