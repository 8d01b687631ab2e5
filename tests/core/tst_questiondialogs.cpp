/*
 * Drives the question, answer and list title dialogs without windows. Each run hands a dialog to a
 * callback that plays the person: it edits, checks and returns true for OK or false for Cancel.
 * The Execute functions fill the dialog from a values struct and write the result back into it
 * whichever way it closes, while community changes to other questions reach the database only on
 * OK. Pickers are scripted beforehand and record what they were asked. Every test works on its own
 * copy of one prepared database, so it may drop tables or change rows.
 */
#include "scripteddialogs.h"
#include "core/questions/answerdialog.h"
#include "core/questions/listtitle.h"
#include "core/questions/questiondialog.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "testfolder.h"

#include <QtTest>

namespace {

// The dictionary holds two of the seven known codes (one spelled in another case), one code of
// its own, and none for question 4's type "gone". The largest identifier in use is 7.
// Question 5 is a list; 2 and 7 have no identifier, 4 has 0.
const char *const Fixture =
    "insert into questiontypes (vcType) values ('single');"
    "insert into questiontypes (vcType) values ('enum');"
    "insert into questiontypes (vcType) values ('Value');"
    "insert into questiontypes (vcType) values ('my-own');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (1, 100, 3, 'single', 'Вопрос один', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (2, 100, NULL, 'enum', 'Вопрос два', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (3, 100, 7, 'single', 'Вопрос три', 'Вопрос три для неё');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (4, 100, 0, 'gone', 'Старый вопрос', '');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType, vcQuestionMale, "
    "vcQuestionFemale) values (5, 100, -1, 1, '', 'Список', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (6, 100, 3, 'my-own', 'Вопрос шесть', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    // Never given a female text, as the import leaves most questions.
    "values (7, 100, NULL, 'enum', 'Вопрос семь', NULL);"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (10, 'Ш1', 'Тревожность');"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (20, 'Ш2', 'Воля');"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (30, NULL, 'Сила');";

// Every question's identifier, "key:community" in key order.
QStringList communities()
{
    // The order by key matters: the expected lists are compared position by position.
    QSqlQuery query = Sql::run(ContentDatabase::connection(),
                               QStringLiteral("select iQuestionID, iCommunity from questions order by iQuestionID"));
    QStringList rows;
    // NULL and 0 are kept apart in the text. Both mean that a question has no community, but a
    // test must notice if one is turned into the other.
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char(':')
                    + (query.value(1).isNull() ? QStringLiteral("NULL") : query.value(1).toString());
    return rows;
}

QString selectedCommunity(const QuestionDialog &dialog)
{
    // A negative index means that nothing is selected. It gives an empty text here, as at() must
    // not be called with it.
    return dialog.communityIndex() < 0 ? QString() : dialog.communityItems().at(dialog.communityIndex());
}

QString selectedType(const QuestionDialog &dialog)
{
    // This gives the caption shown to the person. The code behind it is seen only in the values
    // handed back.
    return dialog.typeIndex() < 0 ? QString() : dialog.typeCaptions().at(dialog.typeIndex());
}

// What the question picker was given to mark and to keep.
struct PickerSeen
{
    // -99 is a value no row expects, so a picker that was not called is noticed. -1 and 0 would
    // not do: they stand for a new question and for no community.
    int communityToMark = -99;
    int questionID = -99;
};

}

class TestQuestionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void questionOpeningAndResults_data();
    void questionOpeningAndResults();
    void genderSwitchKeepsBothEdits();
    void failingCommunityListLeavesNone();
    void emptyTypeListSaysWhereToFillIt();
    void findQuestion_data();
    void findQuestion();
    void secondPickReplacesTheFirst();
    void communityTree_data();
    void communityTree();

    void answerScale_data();
    void answerScale();
    void answerWithoutScaleAsksNothing();
    void answerKeepsHiddenCodeAndGivesValuesBack();

    void listTitle_data();
    void listTitle();

private:
    // Filled once by initTestCase and from then on only copied from. A test that wrote to it would
    // change the start of all tests after it.
    TestFolder m_pristine;
    // Held by pointer so that each test gets a new folder and cleanup can let go of it before the
    // next one.
    std::unique_ptr<TestFolder> m_folder;
};

// Making the schema is the slow part: it is made once, and every test works on a copy.
void TestQuestionDialogs::initTestCase()
{
    // The statements hold Cyrillic text, so the literal is read as UTF-8.
    m_pristine.makeDatabase(QString::fromUtf8(Fixture));
}

void TestQuestionDialogs::init()
{
    m_folder = std::make_unique<TestFolder>();
    // A failed check in init makes Qt Test skip the test function, so no test runs on a missing
    // copy.
    QVERIFY(QFile::copy(m_pristine.databasePath(), m_folder->databasePath()));
    // From here on ContentDatabase::connection() is this copy, for the dialogs as well as for the
    // tests' own statements.
    ContentDatabase::openOrCreate(m_folder->databasePath());
}

void TestQuestionDialogs::cleanup()
{
    // The connection is closed before the folder object goes, so that it no longer holds the
    // database file at that point.
    ContentDatabase::close();
    m_folder.reset();
}

void TestQuestionDialogs::questionOpeningAndResults_data()
{
    // The first four columns go into the dialog, the next four are what it shows on opening, and
    // the last two are what comes back after OK.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("male");
    QTest::addColumn<QString>("female");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("femaleShown");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("typeShown");
    QTest::addColumn<QString>("communityShown");
    QTest::addColumn<QString>("typeOut");
    QTest::addColumn<int>("communityOut");

    // Key -1 stands for a question not stored yet. It has no row to take a community from, so
    // "нет" is selected and 0 comes back.
    QTest::newRow("new question") << -1 << "" << "" << "single" << false << "" << "Один выбор" << "нет"
                                  << "single" << 0;
    // The type is matched with outer blanks and letter case ignored, and comes back as the plain
    // code: " SINGLE " goes in, "single" comes out.
    QTest::newRow("female text opens on женский, type without regard to case")
        << 3 << "Вопрос три" << "Вопрос три для неё" << " SINGLE " << true << "Вопрос три для неё" << "Один выбор"
        << "7" << "single" << 7;
    // The table has 'single' for question 1, but the row passes "enum" and gets it: type and texts
    // come from the caller, the community from the database.
    QTest::newRow("blank female text stays on мужской")
        << 1 << "Вопрос один" << "   " << "enum" << false << "Вопрос один" << "Выбор из списка" << "3" << "enum" << 3;
    // The dictionary spells this code "Value", yet "value" comes back: a known code is returned in
    // its own spelling, not in the dictionary's.
    QTest::newRow("dictionary code in another case") << 2 << "Вопрос два" << "" << "value" << false << "Вопрос два"
                                                     << "Значение" << "нет" << "value" << 0;
    // With no entry selected there is no code to give back, so OK turns "gone" into an empty type.
    // The stored community 0 is shown as "нет", like a NULL.
    QTest::newRow("code no longer in the dictionary selects none, gives empty")
        << 4 << "Старый вопрос" << "" << "gone" << false << "Старый вопрос" << "" << "нет" << "" << 0;
    // A code without a caption of its own is shown as the code itself.
    QTest::newRow("dictionary code outside the seven, as it is")
        << 6 << "Вопрос шесть" << "" << "my-own" << false << "Вопрос шесть" << "my-own" << "3" << "my-own" << 3;
}

// Opening lists the dictionary by code, selects the question's community and type, and OK with
// nothing changed gives the values back (the type as its code).
void TestQuestionDialogs::questionOpeningAndResults()
{
    QFETCH(int, key);
    QFETCH(QString, male);
    QFETCH(QString, female);
    QFETCH(QString, type);
    QFETCH(bool, femaleShown);
    QFETCH(QString, memo);
    QFETCH(QString, typeShown);
    QFETCH(QString, communityShown);
    QFETCH(QString, typeOut);
    QFETCH(int, communityOut);

    int shown = 0;
    // -5 is no community at all. The dialog looks the real one up by key, so finding -5 afterwards
    // would mean that the result was not written.
    QuestionValues values{key, male, female, -5, type};
    const bool confirmed = ExecuteQuestionDialog(ContentDatabase::connection(), values, [&](QuestionDialog &dialog) {
        // The checks sit in a void lambda of their own because QCOMPARE leaves through a bare
        // return, which a callback returning bool cannot contain. After a failure the callback
        // still goes on and closes the dialog.
        ++shown;
        // Captions in the order of the codes: "Value" < "enum" < "my-own" < "single".
        [&] {
            QCOMPARE(dialog.typeCaptions(), (QStringList{"Значение", "Выбор из списка", "my-own", "Один выбор"}));
            // Each identifier is listed once, in rising order, after "нет": questions 1 and 6
            // share 3, question 3 has 7. NULL and 0 add no entry.
            QCOMPARE(dialog.communityItems(), (QStringList{"нет", "3", "7"}));
            QCOMPARE(dialog.QuestionID(), key);
            // -1 means that no other question waits for a new community on OK.
            QCOMPARE(dialog.PendingQuestionID(), -1);
            QCOMPARE(dialog.texts().femaleShown(), femaleShown);
            QCOMPARE(dialog.texts().memo(), memo);
            QCOMPARE(selectedType(dialog), typeShown);
            QCOMPARE(selectedCommunity(dialog), communityShown);
        }();
        return true;
    });
    // Had the callback not run, none of the checks inside it would have run either.
    QCOMPARE(shown, 1);
    QVERIFY(confirmed);
    QCOMPARE(values.type, typeOut);
    QCOMPARE(values.community, communityOut);
    // The blank text "   " comes back with its blanks: it decides which gender is shown but is not
    // tidied.
    QCOMPARE(values.female, female);
}

// One memo edits both texts in turn; choosing the gender already shown changes nothing, and a
// cancelled dialog still hands back what it held.
void TestQuestionDialogs::genderSwitchKeepsBothEdits()
{
    QuestionValues values{3, QStringLiteral("Вопрос три"), QStringLiteral("Вопрос три для неё"), 0,
                          QStringLiteral("single")};
    int shown = 0;
    const bool confirmed = ExecuteQuestionDialog(ContentDatabase::connection(), values, [&](QuestionDialog &dialog) {
        ++shown;
        GenderedTexts &texts = dialog.texts();
        [&] {
            QVERIFY(texts.femaleShown());
            texts.setMemo(QStringLiteral("Её текст"));
            // The switch puts the memo away as the female text before it loads the male one. In
            // the other order the edit would be lost.
            texts.showMale();
            QVERIFY(!texts.femaleShown());
            QCOMPARE(texts.memo(), QStringLiteral("Вопрос три"));
            texts.setMemo(QStringLiteral("Его текст"));
            // The male text is already shown. Loading it again would overwrite the memo with the
            // older stored text.
            texts.showMale();
            QCOMPARE(texts.memo(), QStringLiteral("Его текст"));
            texts.showFemale();
            QCOMPARE(texts.memo(), QStringLiteral("Её текст"));
            texts.showMale();
            QCOMPARE(texts.memo(), QStringLiteral("Его текст"));
            // No switch follows this edit, so it reaches the result only if closing the dialog
            // takes over the memo too.
            texts.setMemo(QStringLiteral("Его текст, ещё раз"));
        }();
        // The indexes count in the lists as shown: type 1 is "enum", after "Value", and community
        // 1 is 3, after "нет".
        dialog.setTypeIndex(1);
        dialog.setCommunityIndex(1);
        return false;
    });
    QCOMPARE(shown, 1);
    QVERIFY(!confirmed);
    // Cancel is told by the return value alone. The struct carries the edits, and it is for the
    // caller to ignore them.
    QCOMPARE(values.male, QStringLiteral("Его текст, ещё раз"));
    QCOMPARE(values.female, QStringLiteral("Её текст"));
    QCOMPARE(values.type, QStringLiteral("enum"));
    QCOMPARE(values.community, 3);
}

// The community list only offers choices: when it cannot be read the dialog still opens, on
// "нет", and the type list is read as ever.
void TestQuestionDialogs::failingCommunityListLeavesNone()
{
    // Question 3 had community 7. With its table gone that cannot be looked up, and "нет" with 0
    // is what remains.
    Sql::run(ContentDatabase::connection(), QStringLiteral("drop table questions"));
    QuestionDialog dialog(ContentDatabase::connection(), 3);
    dialog.open(QStringLiteral("м"), QString(), QStringLiteral("enum"));
    QCOMPARE(dialog.communityItems(), QStringList{"нет"});
    QCOMPARE(dialog.communityIndex(), 0);
    QCOMPARE(dialog.community(), 0);
    QCOMPARE(selectedType(dialog), QStringLiteral("Выбор из списка"));

    Sql::run(ContentDatabase::connection(), QStringLiteral("drop table questiontypes"));
    QuestionDialog broken(ContentDatabase::connection(), 3);
    // The type list has no such fallback: a failure to read it leaves open() as an exception.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, broken.open(QString(), QString(), QString()));
}

// With an empty dictionary the type list has nothing to offer: the dialog says where it is filled.
void TestQuestionDialogs::emptyTypeListSaysWhereToFillIt()
{
    QuestionDialog filled(ContentDatabase::connection(), 3);
    filled.open(QStringLiteral("м"), QString(), QStringLiteral("enum"));
    QCOMPARE(filled.typesHint(), QString());

    // The table stays and only its rows go, so reading succeeds with an empty list. That is the
    // case for a hint, unlike the dropped table above.
    Sql::run(ContentDatabase::connection(), QStringLiteral("delete from questiontypes"));
    QuestionDialog empty(ContentDatabase::connection(), 3);
    empty.open(QStringLiteral("м"), QString(), QStringLiteral("enum"));
    QVERIFY(empty.typeCaptions().isEmpty());
    QVERIFY(empty.typesHint().contains(QStringLiteral("«Типы вопросов»")));
    QVERIFY(empty.typesHint().contains(QStringLiteral("«Словари»")));
}

void TestQuestionDialogs::findQuestion_data()
{
    QTest::addColumn<int>("key");           // the question edited
    QTest::addColumn<QString>("pick");      // empty: the picker is cancelled
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("marked");        // the community the picker marks
    QTest::addColumn<int>("candidates");
    QTest::addColumn<QString>("shown");     // the community selected after the pick
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("community");     // the caller's result
    QTest::addColumn<QStringList>("stored");

    // The identifiers as the fixture stores them. Rows that change one start from this list.
    const QStringList untouched{"1:3", "2:NULL", "3:7", "4:0", "5:NULL", "6:3", "7:NULL"};
    QStringList twoGetsEight = untouched;
    // The largest identifier in use is 7, so a new one is 8. It goes to question 2, at position 1.
    twoGetsEight[1] = QStringLiteral("2:8");

    // Five candidates: seven questions without the list 5 and without question 4 itself. Question
    // 4 keeps its 0 in the table, as its own 8 is handed back to the caller and only the picked
    // question is stored here.
    QTest::newRow("neither has one: 8 for both on OK")
        << 4 << "Вопрос два" << true << 0 << 5 << "8" << 2 << 8 << twoGetsEight;
    // The 8 still comes back in the values, but question 2 keeps its NULL.
    QTest::newRow("neither has one: nothing stored on Cancel")
        << 4 << "Вопрос два" << false << 0 << 5 << "8" << 2 << 8 << untouched;
    // A new question has no row to leave out, so there are six candidates instead of five.
    QTest::newRow("a new question shares a new one")
        << -1 << "Вопрос два" << true << 0 << 6 << "8" << 2 << 8 << twoGetsEight;
    // A community that exists already needs no change to the picked question, so nothing is left
    // pending.
    QTest::newRow("picked one has 3: selected, nothing stored")
        << 4 << "Вопрос один" << true << 0 << 5 << "3" << -1 << 3 << untouched;
    // The picked question's community wins: 3 replaces 7 in the dialog. The edited question's row
    // still holds 7, as saving it is up to the caller.
    QTest::newRow("edited one has 7, picked one has 3")
        << 3 << "Вопрос шесть" << true << 7 << 5 << "3" << -1 << 3 << untouched;
    // The edited question's 3 is not passed on to the picked one. Both get the new 8, and question
    // 1, which also has 3, stays as it is.
    QTest::newRow("edited one has 3, picked one has none")
        << 6 << "Вопрос семь" << true << 3 << 5 << "8" << 7 << 8
        << QStringList{"1:3", "2:NULL", "3:7", "4:0", "5:NULL", "6:3", "7:8"};
    QTest::newRow("nothing picked") << 3 << "" << true << 7 << 5 << "7" << -1 << 7 << untouched;
}

void TestQuestionDialogs::findQuestion()
{
    QFETCH(int, key);
    QFETCH(QString, pick);
    QFETCH(bool, ok);
    QFETCH(int, marked);
    QFETCH(int, candidates);
    QFETCH(QString, shown);
    QFETCH(int, pending);
    QFETCH(int, community);
    QFETCH(QStringList, stored);

    // The answer is given before the dialog asks. An empty pick in the row means that the picker
    // is closed without a choice.
    PickerScript picker;
    if (pick.isEmpty())
        picker.cancel();
    else
        picker.choose(pick);
    PickerSeen seen;
    const CommSearchPicker commSearch = picker.commSearchPicker();
    // Wraps the scripted picker to note what the dialog put into the controller, then lets the
    // script answer as usual.
    const CommSearchPicker watched = [&](TCommSearchController &controller) {
        seen.communityToMark = controller.CommunityToMark;
        seen.questionID = controller.QuestionID;
        return commSearch(controller);
    };
    const QStringList before = communities();

    QuestionValues values;
    values.key = key;
    // An impossible start value again, so that the community compared below must have been written
    // by the dialog.
    values.community = -5;
    int shownDialogs = 0;
    const bool confirmed = ExecuteQuestionDialog(ContentDatabase::connection(), values, [&](QuestionDialog &dialog) {
        ++shownDialogs;
        dialog.findQuestion(watched);
        [&] {
            QCOMPARE(selectedCommunity(dialog), shown);
            QCOMPARE(dialog.PendingQuestionID(), pending);
            // The pending community has a meaning only while a question is pending, so it is
            // checked only then.
            if (pending != -1)
                QCOMPARE(dialog.PendingCommunity(), 8);
            // While the dialog is open nothing may be stored, otherwise Cancel would have
            // something to undo.
            QCOMPARE(communities(), before);
        }();
        return ok;
    });
    QCOMPARE(shownDialogs, 1);
    QCOMPARE(confirmed, ok);
    // A scripted answer left over would mean that the dialog did not ask.
    QVERIFY(picker.verifyAllUsed());
    // The record carries the number of questions offered, which checks that the list and the
    // edited question were left out.
    QCOMPARE(picker.asked, QStringList{QStringLiteral("commsearch|%1|").arg(candidates)});
    QCOMPARE(seen.communityToMark, marked);
    QCOMPARE(seen.questionID, key);
    QCOMPARE(values.community, community);
    QCOMPARE(communities(), stored);
}

// A second pick of a question without an identifier takes the place of the first: one new
// identifier, listed once, for the question picked last.
void TestQuestionDialogs::secondPickReplacesTheFirst()
{
    // The script answers in order: question 2 first, then question 7. Neither has an identifier.
    PickerScript picker;
    picker.choose(QStringLiteral("Вопрос два"));
    picker.choose(QStringLiteral("Вопрос семь"));
    QuestionValues values;
    values.key = 4;
    QVERIFY(ExecuteQuestionDialog(ContentDatabase::connection(), values, [&](QuestionDialog &dialog) {
        dialog.findQuestion(picker.commSearchPicker());
        dialog.findQuestion(picker.commSearchPicker());
        [&] {
            // The first 8 was only pending, so the second pick arrives at 8 again. It must not
            // appear twice, nor be followed by a 9.
            QCOMPARE(dialog.communityItems(), (QStringList{"нет", "3", "7", "8"}));
            QCOMPARE(dialog.PendingQuestionID(), 7);
        }();
        return true;
    }));
    QCOMPARE(values.community, 8);
    // Question 2 is back to having nothing pending and keeps its NULL. Only question 7 is stored.
    QCOMPARE(communities(), (QStringList{"1:3", "2:NULL", "3:7", "4:0", "5:NULL", "6:3", "7:8"}));
}

void TestQuestionDialogs::communityTree_data()
{
    QTest::addColumn<int>("key");
    // The number is read in two ways: with isCommunity it is a community identifier, without it
    // the key of a question.
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("isCommunity");
    QTest::addColumn<int>("current");       // what the tree is given
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QStringList>("stored"); // after OK

    const QStringList untouched{"1:3", "2:NULL", "3:7", "4:0", "5:NULL", "6:3", "7:NULL"};
    QTest::newRow("cancelled") << 3 << -1 << false << 7 << "7" << -1 << untouched;
    QTest::newRow("a listed community") << 3 << 3 << true << 7 << "3" << -1 << untouched;
    // 42 is not among the entries, so the selection stays on 7 rather than falling back to "нет".
    QTest::newRow("a community not listed changes nothing") << 3 << 42 << true << 7 << "7" << -1 << untouched;
    // Question 4 has no community, which the tree is told as -1. The question picker is told 0 in
    // the same case.
    QTest::newRow("none shown goes as -1") << 4 << 7 << true << -1 << "7" << -1 << untouched;
    // Number 1 is a question's key here. Question 1 has community 3, so 3 is selected and nothing
    // needs storing.
    QTest::newRow("a question with a community") << 4 << 1 << false << -1 << "3" << -1 << untouched;
    // Question 3 gives up its 7 for the new 8 because question 2 has none. Only question 2 is
    // stored by the dialog.
    QTest::newRow("a question without one: a new one for both")
        << 3 << 2 << false << 7 << "8" << 2 << QStringList{"1:3", "2:8", "3:7", "4:0", "5:NULL", "6:3", "7:NULL"};
    // Question 5 has no identifier either, but a list must not be given one.
    QTest::newRow("a list is no candidate") << 3 << 5 << false << 7 << "7" << -1 << untouched;
    // Picking itself would otherwise create a community for a single question.
    QTest::newRow("the edited question itself is no candidate") << 4 << 4 << false << -1 << "нет" << -1 << untouched;
}

void TestQuestionDialogs::communityTree()
{
    QFETCH(int, key);
    QFETCH(int, number);
    QFETCH(bool, isCommunity);
    QFETCH(int, current);
    QFETCH(QString, shown);
    QFETCH(int, pending);
    QFETCH(QStringList, stored);

    QList<QPair<int, int>> asked;
    const QuestionCommunitySelector tree = [&](int questionKey, int currentCommunity) {
        // Both arguments are noted at each call, so the comparison below also shows that the tree
        // was opened exactly once.
        asked << qMakePair(questionKey, currentCommunity);
        CommunityChoice choice;
        choice.number = number;
        choice.isCommunity = isCommunity;
        return choice;
    };
    QuestionValues values;
    values.key = key;
    QVERIFY(ExecuteQuestionDialog(ContentDatabase::connection(), values, [&](QuestionDialog &dialog) {
        dialog.communityTree(tree);
        [&] {
            QCOMPARE(selectedCommunity(dialog), shown);
            QCOMPARE(dialog.PendingQuestionID(), pending);
        }();
        return true;
    }));
    QCOMPARE(asked, (QList<QPair<int, int>>{{key, current}}));
    // The expected result follows from the text shown: "нет" gives 0, any other entry is the
    // number itself.
    QCOMPARE(values.community, shown == QLatin1String("нет") ? 0 : shown.toInt());
    QCOMPARE(communities(), stored);
}

void TestQuestionDialogs::answerScale_data()
{
    QTest::addColumn<int>("scaleIn");
    QTest::addColumn<QString>("action");    // "", "choose <text>", "cancel", "clear"
    QTest::addColumn<QString>("shownAtOpen");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("scaleOut");

    QTest::newRow("none") << -1 << "" << "" << "" << -1;
    // 0 and the missing scale 99 both show an empty name but come back as they were. Opening and
    // confirming must not rewrite them to -1.
    QTest::newRow("0 shows nothing, stays 0") << 0 << "" << "" << "" << 0;
    QTest::newRow("a scale that is gone stays as it was") << 99 << "" << "" << "" << 99;
    // The text is the caption, a blank and the name. The picker offers scales under the same text,
    // as the choosing rows show.
    QTest::newRow("a scale shows its caption and name") << 10 << "" << "Ш1 Тревожность" << "Ш1 Тревожность" << 10;
    QTest::newRow("chosen") << 0 << "choose Ш2 Воля" << "" << "Ш2 Воля" << 20;
    QTest::newRow("chosen instead of another") << 10 << "choose Ш2 Воля" << "Ш1 Тревожность" << "Ш2 Воля" << 20;
    QTest::newRow("picker cancelled") << 10 << "cancel" << "Ш1 Тревожность" << "Ш1 Тревожность" << 10;
    // Clearing gives -1, not 0, also when the answer started with 0.
    QTest::newRow("C clears") << 10 << "clear" << "Ш1 Тревожность" << "" << -1;
    QTest::newRow("C on 0") << 0 << "clear" << "" << "" << -1;
    // The caption is NULL, but the blank between the parts stays, so the text starts with one.
    QTest::newRow("a scale without caption shows its name") << 30 << "" << " Сила" << " Сила" << 30;
}

void TestQuestionDialogs::answerScale()
{
    QFETCH(int, scaleIn);
    QFETCH(QString, action);
    QFETCH(QString, shownAtOpen);
    QFETCH(QString, shownAfter);
    QFETCH(int, scaleOut);

    PickerScript picker;
    // "choose " is seven characters long, so mid(7) leaves the text to pick.
    if (action.startsWith(QLatin1String("choose ")))
        picker.choose(action.mid(7));
    else if (action == QLatin1String("cancel"))
        picker.cancel();

    AnswerValues values;
    values.scaleKey = scaleIn;
    int shown = 0;
    QVERIFY(ExecuteAnswerDialog(ContentDatabase::connection(), values, [&](AnswerDialog &dialog) {
        ++shown;
        [&] { QCOMPARE(dialog.scaleName(), shownAtOpen); }();
        // An empty action does nothing here, so opening followed by OK is checked alone.
        if (action == QLatin1String("clear"))
            dialog.clearScale();
        else if (!action.isEmpty())
            dialog.chooseScale(picker.searchPicker());
        [&] { QCOMPARE(dialog.scaleName(), shownAfter); }();
        return true;
    }));
    QCOMPARE(shown, 1);
    QVERIFY(picker.verifyAllUsed());
    // Choosing and cancelling both open the picker once, with the three scales of the fixture. The
    // other actions must not have asked at all.
    if (!action.isEmpty() && action != QLatin1String("clear"))
        QCOMPARE(picker.asked, QStringList{QStringLiteral("search|3|")});
    QCOMPARE(values.scaleKey, scaleOut);
}

// An answer without a scale opens without reading the scales at all.
void TestQuestionDialogs::answerWithoutScaleAsksNothing()
{
    // With the table gone any reading of scales throws, which makes an unwanted query visible.
    Sql::run(ContentDatabase::connection(), QStringLiteral("drop table scales"));
    AnswerDialog dialog(ContentDatabase::connection());
    dialog.open(QString(), QStringLiteral("м"), QString(), -1, QString(), QString());
    QCOMPARE(dialog.scaleKey(), -1);
    QCOMPARE(dialog.scaleName(), QString());

    AnswerDialog withScale(ContentDatabase::connection());
    // Only -1 skips the reading. 0 shows no scale either, but it is looked up and so fails here.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             withScale.open(QString(), QStringLiteral("м"), QString(), 0, QString(), QString()));
}

// The code the person never sees survives the edit; the texts switch as the question's do, and
// a cancelled dialog still hands back what it held.
void TestQuestionDialogs::answerKeepsHiddenCodeAndGivesValuesBack()
{
    // The order is code, male text, female text, scale, calculation and the goto code.
    AnswerValues values{QStringLiteral("A-17"), QStringLiteral("Да"), QStringLiteral("Да, конечно"),
                        20, QStringLiteral("$s1++"), QStringLiteral("2001")};
    int shown = 0;
    const bool confirmed = ExecuteAnswerDialog(ContentDatabase::connection(), values, [&](AnswerDialog &dialog) {
        ++shown;
        [&] {
            QCOMPARE(dialog.code(), QStringLiteral("A-17"));
            QCOMPARE(dialog.gotoCode(), QStringLiteral("2001"));
            QCOMPARE(dialog.calculation(), QStringLiteral("$s1++"));
            QCOMPARE(dialog.scaleName(), QStringLiteral("Ш2 Воля"));
            QVERIFY(dialog.texts().femaleShown());
            QCOMPARE(dialog.texts().memo(), QStringLiteral("Да, конечно"));
        }();
        // The dialog opened on the female text, so this edit is hers. The next one, after the
        // switch, is his.
        dialog.texts().setMemo(QStringLiteral("Да, она"));
        dialog.texts().showMale();
        dialog.texts().setMemo(QStringLiteral("Да, он"));
        dialog.setGotoCode(QStringLiteral("2002"));
        dialog.setCalculation(QStringLiteral("$s2++"));
        return false;
    });
    QCOMPARE(shown, 1);
    QVERIFY(!confirmed);
    // Nothing in the dialog run touched the code or the scale, so both must come back unchanged
    // beside the edited fields.
    QCOMPARE(values.code, QStringLiteral("A-17"));
    QCOMPARE(values.male, QStringLiteral("Да, он"));
    QCOMPARE(values.female, QStringLiteral("Да, она"));
    QCOMPARE(values.gotoCode, QStringLiteral("2002"));
    QCOMPARE(values.calculation, QStringLiteral("$s2++"));
    QCOMPARE(values.scaleKey, 20);
}

void TestQuestionDialogs::listTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ok");

    QTest::newRow("new list") << "" << "Создание списка" << true;
    // A title of blanks and a line break counts as no title for the caption, but the memo still
    // gets it unchanged.
    QTest::newRow("blank title is a new list") << "  \n " << "Создание списка" << false;
    QTest::newRow("existing list") << "Список вопросов" << "Редактирование списка" << true;
    QTest::newRow("existing list, cancelled") << " Список " << "Редактирование списка" << false;
}

// The caption tells a new list from an existing one; the title takes the memo's text however the
// window closes.
void TestQuestionDialogs::listTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(bool, ok);

    // A caption left from an earlier showing does not stay.
    ListTitleState list{title, QStringLiteral("Создание списка и ещё что-то")};
    int shown = 0;
    const bool confirmed = EditListTitle(list, [&](ListTitleState &state) {
        ++shown;
        [&] {
            // The caption is set anew each time and compared as a whole, because the leftover one
            // starts with the same words as that of a new list.
            QCOMPARE(state.caption, caption);
            QCOMPARE(state.title, title);
        }();
        // Rows that return false expect this text too: the result of the window does not decide
        // whether the title is taken.
        state.title = QStringLiteral("Новый заголовок");
        return ok;
    });
    QCOMPARE(shown, 1);
    QCOMPARE(confirmed, ok);
    QCOMPARE(list.title, QStringLiteral("Новый заголовок"));
}

// Guiless: only a QCoreApplication is made, which is enough because the dialogs are tested without
// widgets. The moc include after it is needed because the Q_OBJECT class is declared in a source
// file.
QTEST_GUILESS_MAIN(TestQuestionDialogs)
#include "tst_questiondialogs.moc"
