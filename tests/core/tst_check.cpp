/*
 * Tests the content check by breaking one sound test at a time. A script builds a database with no
 * problems, a row's extra SQL damages it, and the check runs over the opened file. Each item found
 * is reduced to a short line of level, kind and keys, and the whole list is compared in order, so
 * a surplus item fails a row just as a missing one does. Two further tests confirm that the check
 * leaves the file unchanged and that items read properly as text.
 */
#include "core/check/testcheck.h"
#include "core/store/contentdatabase.h"
#include "testfolder.h"

#include <QtTest>

// The check over small tests on a real file: each broken test gives exactly its problems, a sound
// one none, and the database is only read.
class TestCheckRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a script to run over the sound test, the items it must give and a text their
    // messages must contain.
    void rules_data();
    void rules();
    void databaseIsOnlyRead();
    void itemLines();

private:
    QList<CheckItem> check(const QString &extra);
    static QString dump(const QString &db);
};

namespace {

// A sound test: every rule has something to look at and nothing to find. The list's member lives
// in group 2001 through its list; a "value" question needs no answers; function names are
// compared as the runner's language does, without regard to case; Cyrillic and «» fit the code page.
const char *const CleanTest =
    "insert into questiontypes (vcType) values ('single');"
    "insert into questiontypes (vcType) values ('Value');"
    "insert into questiontypes (vcType) values ('value-bar[1..10]');"
    "insert into functions (vcFunctionName) values ('sum');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель', 't');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'Первая', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, 'Вторая', '2001');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType) "
    "values (1000, 100, 1, 'Вопрос «один» — №1', 'single');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType) "
    "values (1001, 100, 2, 'Сколько?', ' VALUE ');"
    // A list row takes no type of its own, as the editor stores it.
    "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale, vcQuestionType) "
    "values (1002, 101, 1, 1, 'Список', '');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionMale, vcQuestionType) "
    "values (1003, -1, 1002, 1, 'Член списка', 'single');"
    "insert into answers (iAnswerID, iQuestionID, vcMale, vcGoto, iScaleID) values (1, 1000, 'Да', '2001', 1);"
    "insert into answers (iAnswerID, iQuestionID, vcMale, vcGoto, iScaleID) values (2, 1000, 'Нет', ' 1101 ', -1);"
    "insert into answers (iAnswerID, iQuestionID, vcMale, vcGoto, iScaleID) values (3, 1003, 'Иногда', '1', 0);"
    "insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption) values (1, 1, 'S', 'Шкала');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale, vcVisible) "
    "values (1, 10, 'text', 'I', 'S', 'S[1..3]');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcFunc, vcArgs) "
    "values (2, 10, 'calc', 'x', 'sum', 'S');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcMarkScale, vcVisible) "
    "values (1, 10, 6, 'C', 'S', '$x = 1');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcFunc) values (2, 10, 5, 'y', 'SUM');"
    // Columns that mean something only for another kind of item are not read as such.
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcEvaluate, vcMarkScale, vcFunc) "
    "values (3, 10, 9, '$x', 'nothing', 'nothing')";

// "E Answer 2 100 1000" is an error at answer 2, in group 100, under question 1000. Keys that do
// not apply read as 0.
QString summary(const CheckItem &item)
{
    // Indexed by the value of the kind, so the names must stay in the order of the enumeration and
    // cover all of it.
    static const char *const kinds[] = {"Motivation", "Target", "Group", "Question", "Answer", "Scale",
                                        "Interpretation", "Comparison"};
    // The two texts are filled in by one call, and each later call fills the lowest marker still
    // left, so the order of the calls is the order of the keys.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(item.level == CheckItem::Level::Error ? QStringLiteral("E") : QStringLiteral("W"),
             QLatin1String(kinds[static_cast<int>(item.kind)]))
        .arg(item.key)
        .arg(item.ownerKey)
        .arg(item.questionKey);
}

}

// Builds a new file on every call, so no damage carries over from one row to the next.
QList<CheckItem> TestCheckRules::check(const QString &extra)
{
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(CleanTest));
    // The damage is done before the database is opened, so the check meets it as content already
    // in the file.
    if (!extra.isEmpty())
        TestFolder::exec(folder.databasePath(), extra);
    ContentDatabase::openOrCreate(folder.databasePath());
    const QList<CheckItem> items = TestCheck(ContentDatabase::connection()).run();
    // Closed here because the folder holding the file goes when the function returns. The items
    // are already held in a local list by then.
    ContentDatabase::close();
    return items;
}

QString TestCheckRules::dump(const QString &db)
{
    QStringList all;
    // With sqlite_master among the tables, a change to the schema shows as well as a change to the
    // rows.
    for (const char *table : {"motivations", "targets", "groups", "questions", "answers", "scales", "interpretations",
                              "comparsions", "functions", "questiontypes", "sqlite_master"})
        all << TestFolder::rows(db, QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table)));
    return all.join(QLatin1Char('\n'));
}

void TestCheckRules::rules_data()
{
    QTest::addColumn<QString>("script");
    // "level kind key owner question" of each item, in the order given.
    QTest::addColumn<QStringList>("items");
    // What every item's message must name.
    QTest::addColumn<QString>("named");

    // The baseline: if the sound test gave an item of its own, that item would turn up in the
    // other rows as well.
    QTest::newRow("clean") << QString() << QStringList() << QString();
    // Code 2999 belongs to no group. The sound test has ' 1101 ' in this place, so blanks around a
    // code do no harm.
    QTest::newRow("goto to no group")
        << "update answers set vcGoto = '2999' where iAnswerID = 2" << QStringList{"E Answer 2 100 1000"} << "2999";
    // One past the 1101 that the sound test uses without a complaint. Question 1003 has no group
    // of its own, so the owner 101 comes from the list it belongs to.
    QTest::newRow("goto past the goal choice groups")
        << "update answers set vcGoto = '1102' where iAnswerID = 3" << QStringList{"E Answer 3 101 1003"} << "1102";
    // The trailing blank is ignored, so '2000 ' clashes with '2000', and both groups are reported,
    // not just the second.
    QTest::newRow("two groups with one code")
        << "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (102, 10, '2000 ')"
        << QStringList{"E Group 100 10 0", "E Group 102 10 0"} << "2000";
    // Scale 7 does not exist. The sound test also has answers with -1 and 0, which must pass as
    // having no scale.
    QTest::newRow("answer scores into no scale")
        << "update answers set iScaleID = 7 where iAnswerID = 3" << QStringList{"E Answer 3 101 1003"}
        << QString::fromUtf8("Иногда");
    QTest::newRow("text of an interpretation under no scale")
        << "update interpretations set vcMarkScale = 'X' where iInterpretationID = 1"
        << QStringList{"W Interpretation 1 10 0"} << "X";
    // Unlike group codes, scale names are compared with their blanks: 'S ' is not 'S'.
    QTest::newRow("text of a comparison under a scale name with a blank")
        << "update comparsions set vcMarkScale = 'S ' where iComparsionID = 1" << QStringList{"W Comparison 1 10 0"}
        << "S";
    // The two messages name different things, Y and Z, so there is no common text to ask for.
    QTest::newRow("visible condition names no scale")
        << "update interpretations set vcVisible = 'Y[1..2]' where iInterpretationID = 1;"
           "update comparsions set vcVisible = 'Z' where iComparsionID = 1"
        << QStringList{"W Interpretation 1 10 0", "W Comparison 1 10 0"} << QString();
    // One condition lacks its closing bracket, the other has a letter for an index. Both messages
    // must list the accepted forms.
    QTest::newRow("visible condition not in a form the runner reads")
        << "update interpretations set vcVisible = 'S[1..3' where iInterpretationID = 1;"
           "update comparsions set vcVisible = '$x[a]' where iComparsionID = 1"
        << QStringList{"W Interpretation 1 10 0", "W Comparison 1 10 0"}
        << QString::fromUtf8("ожидается шкала[мин..макс], шкала[..макс] или $выражение=значение");
    // Covers open ends, a negative fraction, inner and trailing blanks, a single value and an
    // indexed expression. None may give an item.
    QTest::newRow("visible conditions in every form the runner reads")
        << "update interpretations set vcVisible = 'S[..3] ' where iInterpretationID = 1;"
           "update comparsions set vcVisible = '$x[2] = 1' where iComparsionID = 1;"
           "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcVisible) "
           "values (3, 10, 'text', 'a', 'S[ -1.5 .. ]'), (4, 10, 'text', 'b', 'S[2]'), (5, 10, 'text', 'c', '$y[1..2]')"
        << QStringList() << QString();
    // 'sum2' must not pass for 'sum', although 'SUM' does in the sound test. The script changes
    // the comparison first, yet the interpretation is reported first: the order is the check's
    // own.
    QTest::newRow("calculation calls no function")
        << "update comparsions set vcFunc = 'avg' where iComparsionID = 2;"
           "update interpretations set vcFunc = 'sum2' where iInterpretationID = 2"
        << QStringList{"E Interpretation 2 10 0", "E Comparison 2 10 0"}
        << QString();
    // Question 1001 has no answers either, but an unknown type must give this one item and no
    // second one about answers.
    QTest::newRow("question type not in the dictionary")
        << "update questions set vcQuestionType = 'slider' where iQuestionID = 1001"
        << QStringList{"E Question 1001 100 0"} << "slider";
    // A missing type is an error for an ordinary question, while the list row 1002 in the sound
    // test may leave it empty.
    QTest::newRow("question without a type")
        << "update questions set vcQuestionType = null where iQuestionID = 1001"
        << QStringList{"E Question 1001 100 0"} << QString::fromUtf8("не задан");
    QTest::newRow("list member without answers") << "delete from answers where iQuestionID = 1003"
                                                 << QStringList{"E Question 1003 101 0"} << "single";
    // The type is in the dictionary, so the error is about the answers: only a plain value
    // question may do without them.
    QTest::newRow("value bar without answers")
        << "insert into questions (iQuestionID, iGroupID, vcQuestionType) values (1004, 100, 'value-bar[1..10]')"
        << QStringList{"E Question 1004 100 0"} << "value-bar[1..10]";
    QTest::newRow("target without groups")
        << "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Пустая', 't2')"
        << QStringList{"W Target 11 1 0"} << QString::fromUtf8("Пустая");
    QTest::newRow("motivation without targets")
        << "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (2, 'Одинокая', 'm2')"
        << QStringList{"W Motivation 2 0 0"} << QString::fromUtf8("Одинокая");
    // A name of blanks counts as none, and 't ' is the same as 't', so both targets are reported.
    // Group 102 is there only to keep target 11 from also being reported as having no groups.
    QTest::newRow("goals the goal choice cannot find by name")
        << "update motivations set vcMotivationName = ' ' where iMotivationID = 1;"
           "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Вторая', 't ');"
           "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (102, 11, '2002')"
        << QStringList{"E Motivation 1 0 0", "E Target 10 1 0", "E Target 11 1 0"} << QString();
    // Both owners of the name are reported, since nothing tells which of them is the wrong one.
    QTest::newRow("two scales with one name")
        << "insert into scales (iScaleID, iMotivationID, vcScaleName) values (2, 1, 'S')"
        << QStringList{"E Scale 1 1 0", "E Scale 2 1 0"} << "S";
    // Neither the tick nor the emoji exists in the code page, and the message must show them as
    // numeric references, hence "&#".
    QTest::newRow("text outside windows-1251")
        << QString::fromUtf8("update answers set vcFemale = 'Нет ✓' where iAnswerID = 2;"
                             "update groups set vcGroupText = 'Вторая 😀' where iGroupID = 101")
        << QStringList{"W Group 101 10 0", "W Answer 2 100 1000"} << "&#";
    // Bytes stored by another tool that are no character read as U+FFFD, which the code page
    // lacks, as the export writes them.
    QTest::newRow("text with bytes that are no character")
        << "update answers set vcFemale = cast(x'd09dc0af' as text) where iAnswerID = 2"
        << QStringList{"W Answer 2 100 1000"} << "U+FFFD";
}

void TestCheckRules::rules()
{
    QFETCH(QString, script);
    QFETCH(QStringList, items);
    QFETCH(QString, named);

    const QList<CheckItem> found = check(script);
    QStringList summaries;
    for (const CheckItem &item : found)
        summaries << summary(item);
    // A mismatch ends the test here, so the messages below are only looked at once the items
    // themselves are right.
    QCOMPARE(summaries, items);
    // An empty text is contained in any message, so rows without one pass this step.
    for (const CheckItem &item : found)
        QVERIFY2(item.message.contains(named), qPrintable(item.message));
}

void TestCheckRules::databaseIsOnlyRead()
{
    TestFolder folder;
    folder.makeDatabase(QString::fromUtf8(CleanTest));
    // The damage gives five items: the goto and the scale of answer 2, question 1003 left without
    // answers, and the two scales named S.
    TestFolder::exec(folder.databasePath(),
                     "update answers set vcGoto = '2999', iScaleID = 7 where iAnswerID = 2;"
                     "delete from answers where iQuestionID = 1003;"
                     "insert into scales (iScaleID, iMotivationID, vcScaleName) values (2, 1, 'S')");
    // Opening brings the file up to date by itself; what the check does is measured after that.
    ContentDatabase::openOrCreate(folder.databasePath());
    const QString before = dump(folder.databasePath());
    const QList<CheckItem> items = TestCheck(ContentDatabase::connection()).run();
    const QString after = dump(folder.databasePath());
    ContentDatabase::close();
    // Shows that the check really went through the damaged rows; an unchanged file would mean
    // little if it had found nothing.
    QCOMPARE(items.size(), 5);
    QVERIFY(TestCheck::hasErrors(items));
    QCOMPARE(after, before);
}

void TestCheckRules::itemLines()
{
    // One target without groups gives a warning, and a second scale S gives two errors, so the
    // list mixes both levels with the warning first.
    const QList<CheckItem> items = check("insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Т', 't2');"
                                         "insert into scales (iScaleID, iMotivationID, vcScaleName) values (2, 1, 'S')");
    QCOMPARE(items.size(), 3);
    QVERIFY(items.at(0).line().startsWith(QString::fromUtf8("Предупреждение: Цель «Т»")));
    QVERIFY(items.at(1).line().startsWith(QString::fromUtf8("Ошибка: Шкала «S»")));
    QVERIFY(TestCheck::hasErrors(items));
    // The first item alone is a warning, and warnings by themselves do not count as errors.
    QVERIFY(!TestCheck::hasErrors(items.mid(0, 1)));
}

// Supplies a main() without a graphical application, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestCheckRules)
#include "tst_check.moc"
