/*
 * Exercises adding, editing, deleting and searching scales through TMotivationController, together
 * with ScaleDialog's type rules and the usage search in ScaleUsage. Before each test run a new
 * fixture loads the same small database and reads the scale model. A test then calls a command
 * with a grid row and compares the returned row, the stored columns and the dialogs that were
 * recorded. Script objects stand in for the dialogs: answers are queued before the command runs,
 * and what the dialog was shown is read afterwards. Where a test changes the scales table
 * directly, it calls ReloadScales so that the model matches the table again.
 */
#include "controllerfixture.h"
#include "dialogscript.h"
#include "scripteddialogs.h"

#include "core/scheme/schemenodedata.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/scaledialog.h"
#include "core/scoring/scaleusage.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QSqlRecord>
#include <QtTest>


namespace {

// Texts written as UTF-8 literals.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// One motivation with a target and a group; the group holds a question and a list with one
// member. Scales, in the table's order: "x" (row 0), "Anx" (row 1, its type stored in capitals),
// "unused" (row 2). No answers: each test adds those it needs.
const char *const Fixture =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель', 't');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'Группа', '2000');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (1000, 100, 1, 'single', 'Вопрос', '');"
    "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale) values (1001, 100, 2, 1, 'Список');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType, vcQuestionMale) "
    "values (1002, -1, 1001, 1, 'single', 'Член списка');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1003, 999, 1, 'Без группы');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType) "
    "values (1, 1, 'x', 'Икс', 'integer');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType, vcHighRangeMin, "
    "vcScaleValuesList) values (2, 1, 'Anx', 'Тревога', 'ENUM', '7', 'один\nдва');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType) "
    "values (3, -1, 'unused', 'Без ответов', 'string')";

// A usage line gives the texts of motivation, target, group, target again and question, joined by
// blanks. The group's caption '2000' is not in it. A change to these texts in Fixture has to be
// repeated here.
const QString QuestionLine = QStringLiteral("Мотивация Цель Группа Цель Вопрос");
// Question 1002 has iGroupID -1 and reaches its group through the list question 1001 in iQListID.
// The line shows the member's own text and leaves out the list's text 'Список'.
const QString MemberLine = QStringLiteral("Мотивация Цель Группа Цель Член списка");

// The scale dialog as a script: records the record it was shown and answers with the queued
// record (confirmed) or cancels.
class ScaleEditorScript : public DialogScript<std::optional<RScaleData>>
{
public:
    ScaleEditorScript() : DialogScript(QStringLiteral("the scale dialog")) {}

    void confirm(const RScaleData &scale) { enqueue(scale); }
    void cancel() { enqueue(std::nullopt); }

    // The returned function captures this, so the script object has to outlive the command it is
    // passed to.
    ScaleEditor editor()
    {
        return [this](RScaleData &scale) {
            // Recorded before the answer is applied, so shown holds what the dialog received and
            // not what it gave back.
            shown << scale;
            // Two levels of optional: the outer one is empty when next() has no answer to give,
            // the inner one when cancel() queued a nullopt. Both count as a cancelled dialog and
            // leave the record as it was.
            const std::optional<std::optional<RScaleData>> answer = next();
            if (!answer || !*answer)
                return false;
            // Replaces the whole record, ScaleID included, and scaleWith assigns no key. The edit
            // test therefore also shows that the scale's key survives a confirmed dialog.
            scale = **answer;
            return true;
        };
    }

    QList<RScaleData> shown;
};

// The deletion dialog as a script: records "name|lines" and answers from the queue.
class DeleteConfirmScript : public DialogScript<bool>
{
public:
    DeleteConfirmScript() : DialogScript(QStringLiteral("the deletion dialog")) {}

    void answer(bool remove) { enqueue(remove); }

    ScaleDeleteConfirm editor()
    {
        return [this](ScaleDeleteState &state) {
            // The uses hold an empty entry after each numbered line, so one use of Anx is recorded
            // as "Anx|1. ", the line and a closing line break.
            asked << state.name + QLatin1Char('|') + state.uses.join(QLatin1Char('\n'));
            // With no answer queued the deletion is refused. A second dialog that a test did not
            // expect thus also shows up as a scale that is still there.
            return next().value_or(false);
        };
    }
};

// Gives each text field a different value, so that two swapped columns cannot compare equal: "new"
// yields "new-name", "new-caption" and so on. ScaleID keeps whatever RScaleData starts with.
RScaleData scaleWith(const QString &text)
{
    RScaleData s;
    s.Name = text + QStringLiteral("-name");
    s.Caption = text + QStringLiteral("-caption");
    s.ScaleType = text + QStringLiteral("-type");
    s.Group = text + QStringLiteral("-group");
    s.HighMin = text + QStringLiteral("-hmin");
    s.HighMax = text + QStringLiteral("-hmax");
    s.AvgMin = text + QStringLiteral("-amin");
    s.AvgMax = text + QStringLiteral("-amax");
    s.LowMin = text + QStringLiteral("-lmin");
    s.LowMax = text + QStringLiteral("-lmax");
    s.ValuesList = text + QStringLiteral("-values");
    return s;
}

// The order must match StoredColumns entry for entry, because the lists are compared by position.
// ScaleID is left out, so a test that cares about the key checks it separately.
QStringList texts(const RScaleData &s)
{
    return {s.Name, s.Caption, s.ScaleType, s.Group, s.HighMin, s.HighMax,
            s.AvgMin, s.AvgMax, s.LowMin, s.LowMax, s.ValuesList};
}

// storedTexts pastes this into its select and reads columns 0 to 10. A column added here needs a
// larger loop bound there and a matching entry in texts().
const char *const StoredColumns =
    "vcScaleName, vcScaleCaption, vcScaleType, vcScaleGroup, vcHighRangeMin, vcHighRangeMax, vcAvgRangeMin, "
    "vcAvgRangeMax, vcLowRangeMin, vcLowRangeMax, vcScaleValuesList";

// The eleven texts of the stored scale, read back from the file.
QStringList storedTexts(int key)
{
    QSqlQuery row = Sql::run(ContentDatabase::connection(),
                             QStringLiteral("select %1 from scales where iScaleID = :1").arg(QLatin1String(StoredColumns)),
                             Sql::args(key));
    QStringList out;
    // A missing scale gives an empty list, which differs from the eleven empty strings of a scale
    // whose columns are all NULL.
    if (row.next()) {
        for (int i = 0; i < 11; ++i)
            out << row.value(i).toString();
    }
    return out;
}

QStringList scaleNames()
{
    // Sorted by key because SQL promises no row order otherwise, and the tests compare the result
    // with fixed lists.
    QSqlQuery rows =
        Sql::run(ContentDatabase::connection(), QStringLiteral("select vcScaleName from scales order by iScaleID"));
    QStringList out;
    while (rows.next())
        out << rows.value(0).toString();
    return out;
}

}

// A slot with a _data partner runs once for each row of it. Qt Test calls init and cleanup around
// each of these runs, so what one row adds or deletes cannot reach the next.
class TestScales : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogChoosesTypeAndPanel_data();
    void dialogChoosesTypeAndPanel();
    void dialogStartsEmptyForANewScaleAndKeepsCancelledEdits();

    void addOnlyWithAMotivationFocused_data();
    void addOnlyWithAMotivationFocused();
    void addStoresElevenTextsAndReturnsToTheRememberedRow();
    void editShowsAndStoresElevenTexts();
    void textsAreStoredAsTyped_data();
    void textsAreStoredAsTyped();

    void usageLists_data();
    void usageLists();
    void deleteAsksOnceWhenUnused();
    void deleteAsksAgainWithTheUsesWhenUsed_data();
    void deleteAsksAgainWithTheUsesWhenUsed();
    void deleteNoStopsBeforeTheUsageCheck();
    void rowAfterDelete_data();
    void rowAfterDelete();
    void nothingToEditOrDeleteWithoutScales();

    void searchPositionsOnTheChosenScale();

private:
    std::unique_ptr<ControllerFixture> m_fixture;
    std::unique_ptr<QAbstractItemModelTester> m_scalesTester;

    // Valid between init and cleanup, as it dereferences m_fixture; the same goes for the helpers
    // below.
    TMotivationController &c() { return m_fixture->controller(); }
    ScriptedPrompts &prompts() { return m_fixture->prompts(); }
    // Rows go in through the fixture's db(), while ScaleUsage is given
    // ContentDatabase::connection(). The usage tests rely on both reaching the same database.
    void addAnswers(const QString &script) { TestFolder::exec(m_fixture->db(), script); }
    void addAnswers(const char *script) { addAnswers(QString::fromUtf8(script)); }
};

void TestScales::init()
{
    m_fixture = std::make_unique<ControllerFixture>(QString::fromUtf8(Fixture));
    m_fixture->loadViews();
    // The commands take grid rows, so the model has to hold the three scales before a test starts.
    c().ReloadScales();
    // Watches the model while the commands reload it. In the tester's default mode a model that
    // breaks the item model rules fails the running test.
    m_scalesTester = std::make_unique<QAbstractItemModelTester>(&c().scales());
}

void TestScales::cleanup()
{
    // The tester points at the model of the fixture's controller, so it has to go first.
    m_scalesTester.reset();
    m_fixture.reset();
}

void TestScales::dialogChoosesTypeAndPanel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("panel");

    QTest::newRow("integer") << "integer" << "integer" << int(ScaleDialog::RangesPanel);
    // The lookup ignores case and the result is the list's own spelling: "FLOAT" finds the entry
    // "float", which shares the ranges panel with "integer".
    QTest::newRow("float in capitals") << "FLOAT" << "float" << int(ScaleDialog::RangesPanel);
    QTest::newRow("string") << "string" << "string" << int(ScaleDialog::NoPanel);
    QTest::newRow("enum in capitals") << "ENUM" << "enum" << int(ScaleDialog::ValuesPanel);
    QTest::newRow("enum-multiple mixed case") << "Enum-Multiple" << "enum-multiple" << int(ScaleDialog::ValuesPanel);
    // A type outside the list gives a negative index, for which typeAt returns an empty text and
    // panelFor returns NoPanel. An empty type takes the same path.
    QTest::newRow("unknown type") << "decimal" << "" << int(ScaleDialog::NoPanel);
    QTest::newRow("no type") << "" << "" << int(ScaleDialog::NoPanel);
    QTest::newRow("blanks are not trimmed") << " enum" << "" << int(ScaleDialog::NoPanel);
}

void TestScales::dialogChoosesTypeAndPanel()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(int, panel);

    QCOMPARE(ScaleDialog::types(),
             strings({"integer", "float", "string", "enum", "enum-multiple"}));
    const int index = ScaleDialog::typeIndex(stored);
    QCOMPARE(ScaleDialog::typeAt(index), chosen);
    QCOMPARE(index < 0, chosen.isEmpty());
    QCOMPARE(int(ScaleDialog::panelFor(index)), panel);
}

void TestScales::dialogStartsEmptyForANewScaleAndKeepsCancelledEdits()
{
    ScaleEditorScript script;
    // A new scale shows nothing of what the record held before.
    RScaleData fresh = scaleWith(QStringLiteral("stale"));
    // -1 marks a scale that is not stored yet. With it, the "stale-" texts must not reach the
    // dialog.
    fresh.ScaleID = -1;
    script.confirm(scaleWith(QStringLiteral("typed")));
    QVERIFY(ScaleDialog::EditScale(fresh, script.editor()));
    QCOMPARE(texts(script.shown.at(0)), QStringList(11, QString()));
    QCOMPARE(texts(fresh), texts(scaleWith(QStringLiteral("typed"))));
    QCOMPARE(fresh.ScaleID, -1);

    // A stored one shows its texts; cancelling leaves the record as it was.
    RScaleData stored = scaleWith(QStringLiteral("kept"));
    stored.ScaleID = 5;
    script.cancel();
    QVERIFY(!ScaleDialog::EditScale(stored, script.editor()));
    QCOMPARE(texts(script.shown.at(1)), texts(scaleWith(QStringLiteral("kept"))));
    QCOMPARE(texts(stored), texts(scaleWith(QStringLiteral("kept"))));
    QCOMPARE(stored.ScaleID, 5);
}

void TestScales::addOnlyWithAMotivationFocused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("adds");

    // Kind 0 means that no node has the focus. The test then skips findFirst and leaves the tree
    // as init loaded it.
    QTest::newRow("nothing focused") << 0 << 0 << false;
    QTest::newRow("motivation") << int(SchemeNodeData::Motivation) << 1 << true;
    QTest::newRow("target") << int(SchemeNodeData::Target) << 10 << false;
    QTest::newRow("group") << int(SchemeNodeData::Group) << 100 << false;
    QTest::newRow("question") << int(SchemeNodeData::Question) << 1000 << false;
}

void TestScales::addOnlyWithAMotivationFocused()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(bool, adds);

    if (kind != 0) {
        const QModelIndex node = c().schemeTree().findFirst(kind, key);
        QVERIFY(node.isValid());
        c().focusNode(node);
    }
    // Confirms the focus before the command is judged. Otherwise a focus that failed to move would
    // look like a correct refusal to add.
    QCOMPARE(c().focusedData().Kind, kind);
    ScaleEditorScript script;
    // An answer is queued just for the row where the dialog should open. In the others shown has
    // to stay empty and the table has to keep its three scales.
    if (adds)
        script.confirm(scaleWith(QStringLiteral("new")));
    c().addScaleCommand(1, script.editor());
    QCOMPARE(script.shown.size(), adds ? 1 : 0);
    QCOMPARE(scaleNames().size(), adds ? 4 : 3);
    QVERIFY(prompts().asked.isEmpty());
}

void TestScales::addStoresElevenTextsAndReturnsToTheRememberedRow()
{
    c().focusNode(c().schemeTree().findFirst(SchemeNodeData::Motivation, 1));
    ScaleEditorScript script;
    script.confirm(scaleWith(QStringLiteral("new")));
    // The row passed in is the one to return to, so 1 comes back although the new scale lands in
    // row 3.
    QCOMPARE(c().addScaleCommand(1, script.editor()), 1);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown.at(0).ScaleID, -1);
    // The fixture's keys end at 3, so the added scale is expected under key 4.
    QCOMPARE(storedTexts(4), texts(scaleWith(QStringLiteral("new"))));
    QCOMPARE(TestFolder::rows(m_fixture->db(), QStringLiteral("select iMotivationID from scales where iScaleID = 4")),
             strings({"1"}));
    // The data set was read again: the new scale is its last row.
    QCOMPARE(c().scales().rowCount(), 4);
    // The column is looked up by name, which keeps the test independent of the model's column
    // order.
    QCOMPARE(c().scales().index(3, c().scales().record().indexOf(QStringLiteral("vcScaleName"))).data().toString(),
             QStringLiteral("new-name"));

    // A cancelled dialog stores nothing and leaves the grid where it stood.
    script.cancel();
    // Row 2 instead of the earlier 1, so the result is seen to follow the argument and not a fixed
    // row.
    QCOMPARE(c().addScaleCommand(2, script.editor()), 2);
    QCOMPARE(scaleNames().size(), 4);

    // Into an empty grid: the grid stands on the one scale there is.
    Sql::exec(ContentDatabase::connection(), QStringLiteral("delete from scales"));
    c().ReloadScales();
    script.confirm(scaleWith(QStringLiteral("first")));
    // -1 is the row of a grid without scales. After the add there is one row, so the command
    // returns 0 and not the remembered -1.
    QCOMPARE(c().addScaleCommand(-1, script.editor()), 0);
}

void TestScales::editShowsAndStoresElevenTexts()
{
    ScaleEditorScript script;
    script.confirm(scaleWith(QStringLiteral("edited")));
    // Grid rows count from 0 and the fixture's keys from 1, so row 1 is the scale with key 2.
    QCOMPARE(c().editScaleCommand(1, script.editor()), 1);
    QCOMPARE(script.shown.size(), 1);
    const RScaleData shown = script.shown.at(0);
    QCOMPARE(shown.ScaleID, 2);
    // The type reaches the dialog as stored, in capitals, and columns the fixture left NULL arrive
    // as empty texts.
    QCOMPARE(texts(shown), strings({"Anx", "Тревога", "ENUM", "", "7", "", "", "", "", "", "один\nдва"}));
    QCOMPARE(storedTexts(2), texts(scaleWith(QStringLiteral("edited"))));
    // The key and the motivation stay; the other scales are untouched.
    QCOMPARE(TestFolder::rows(m_fixture->db(), QStringLiteral("select iScaleID, iMotivationID from scales order by iScaleID")),
             strings({"1|1", "2|1", "3|-1"}));
    QCOMPARE(storedTexts(1).first(), QStringLiteral("x"));

    script.cancel();
    // The texts of the first edit are still stored afterwards, so the cancelled one wrote nothing.
    QCOMPARE(c().editScaleCommand(1, script.editor()), 1);
    QCOMPARE(storedTexts(2), texts(scaleWith(QStringLiteral("edited"))));
}

void TestScales::textsAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("text");

    // Quotes, a semicolon and the SQL comment mark would break a statement that was put together
    // by pasting in the text.
    QTest::newRow("quotes") << QStringLiteral("a'b\"c'' \"\" ; -- ");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\n");
    QTest::newRow("10,000 characters") << QString(10000, QChar(0x0416));
    QTest::newRow("outside windows-1251") << QStringLiteral("中文 😀 ē ß");
    // The usage search trims a scale's name, but storing must keep the outer blanks.
    QTest::newRow("blanks kept") << QStringLiteral("  padded  ");
}

void TestScales::textsAreStoredAsTyped()
{
    QFETCH(QString, text);

    RScaleData typed;
    // The same text goes into all eleven fields, so a column that cuts or converts it shows up by
    // its position in the comparison.
    for (QString *field : {&typed.Name, &typed.Caption, &typed.ScaleType, &typed.Group, &typed.HighMin,
                           &typed.HighMax, &typed.AvgMin, &typed.AvgMax, &typed.LowMin, &typed.LowMax,
                           &typed.ValuesList})
        *field = text;

    c().focusNode(c().schemeTree().findFirst(SchemeNodeData::Motivation, 1));
    ScaleEditorScript script;
    script.confirm(typed);
    c().addScaleCommand(0, script.editor());
    QCOMPARE(storedTexts(4), QStringList(11, text));

    // Edited back in: the dialog is shown the texts as stored, and they are stored again as typed.
    script.confirm(typed);
    // Row 3 is the scale just added, key 4. Its dialog is shown.at(1), since shown.at(0) belongs
    // to the add.
    c().editScaleCommand(3, script.editor());
    QCOMPARE(texts(script.shown.at(1)), QStringList(11, text));
    script.confirm(typed);
    // Row 0 is the fixture's scale with key 1, so the texts are also checked when they replace
    // existing ones.
    c().editScaleCommand(0, script.editor());
    QCOMPARE(storedTexts(1), QStringList(11, text));
}

void TestScales::usageLists_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");

    // Builds the expected list with numbers from 1 and an empty entry after each line: {A, B}
    // becomes "1. A", "", "2. B", "".
    const auto numbered = [](const QStringList &captions) {
        QStringList out;
        for (int i = 0; i < captions.size(); ++i)
            out << QString::number(i + 1) + QStringLiteral(". ") + captions.at(i) << QString();
        return out;
    };

    // iScaleID is 0 here, so the match comes from the name in the condition alone.
    QTest::newRow("name inside a condition, Latin case ignored")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 0, ' ANX > 2 ')"
        << 2 << "Anx" << numbered({QuestionLine});
    // The reverse case: the condition does not mention the name, and the key alone is enough.
    QTest::newRow("scale key")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 2, 'other > 1')"
        << 2 << "Anx" << numbered({QuestionLine});
    // Answer 1 matches by key and by name and gives two lines, answer 2 matches neither way, and
    // answer 3 has a NULL condition but matches by key. Both lines of answer 1 come before that of
    // answer 3.
    QTest::newRow("both: listed twice, numbered on")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 2, 'anx=1');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (2, 1000, 1, 'b');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (3, 1002, 2, NULL)"
        << 2 << "Anx" << numbered({QuestionLine, QuestionLine, MemberLine});
    QTest::newRow("name trimmed")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 0, 'anx')"
        << 2 << " Anx\t" << numbered({QuestionLine});
    // The name is blank once trimmed. Taken as a search text it would be contained in both
    // conditions, so it has to be left out of the search; key 99 matches no answer.
    QTest::newRow("empty name matches nothing")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 0, 'anything');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (2, 1000, 0, '')"
        << 99 << "  " << QStringList();
    // The name is searched as plain text and not as a whole word: 'max(a, b)' contains an x and is
    // listed, 'b > 1' is not, and 'X + 1' matches because Latin case is ignored.
    QTest::newRow("x matches every condition containing x")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 0, 'max(a, b)');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (2, 1000, 0, 'b > 1');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (3, 1002, 0, 'X + 1')"
        << 1 << "x" << numbered({QuestionLine, MemberLine});
    // Just the second answer, written in the same capitals as the name, is listed. Key 5 belongs
    // to neither answer, so the key cannot bring in the first one.
    QTest::newRow("Cyrillic case is not folded")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 0, 'шкала > 1');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (2, 1000, 0, 'ШКАЛА > 1')"
        << 5 << "ШКАЛА" << numbered({QuestionLine});
    QTest::newRow("a list member's answer")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1002, 2, '')"
        << 2 << "Anx" << numbered({MemberLine});
    // Question 1003 names group 999, which the fixture does not have. The answer matches by key
    // and by name and still gives no line.
    QTest::newRow("an answer outside any group")
        << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1003, 2, 'anx')"
        << 2 << "Anx" << QStringList();
    QTest::newRow("unused") << "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 1, 'x')"
                            << 3 << "unused" << QStringList();
    // Interpretations and comparisons find their scale by name: deleting it leaves them pointing
    // at nothing, so the author sees them too, after the answers.
    QTest::newRow("an interpretation marks it")
        << "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale) "
           "values (1, 10, 'scale', 'Итог', 'Anx')"
        << 2 << "Anx" << numbered({QStringLiteral("Мотивация Цель интерпретация «Итог»")});
    // This interpretation has no vcName, so the line quotes its text instead, without the leading
    // blank. The scale is found in the condition 'anx[3..5]' with Latin case ignored.
    QTest::newRow("a text shown by a condition on it")
        << "insert into interpretations (iInterpretationID, iTargetID, vcType, vcText, vcVisible) "
           "values (1, 10, 'text', ' Вы тревожны', 'anx[3..5]')"
        << 2 << "Anx" << numbered({QStringLiteral("Мотивация Цель интерпретация «Вы тревожны»")});
    QTest::newRow("a comparison item evaluates it")
        << "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcEvaluate) "
           "values (1, 10, 2, 'Сравнить', 'Anx > x')"
        << 2 << "Anx" << numbered({QStringLiteral("Мотивация Цель сравнение «Сравнить»")});
    // The comparison refers to Anx in both vcMarkScale and vcVisible but gets one line, unlike an
    // answer that matches twice. The interpretation marks x and is left out. The answer is
    // inserted last and still listed first.
    QTest::newRow("answers first, each item once")
        << "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcName, vcMarkScale, vcVisible) "
           "values (1, 10, 1, 'Обе', 'Anx', 'Anx[1..2]');"
           "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale) "
           "values (1, 10, 'scale', 'Другая', 'x');"
           "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 2, '')"
        << 2 << "Anx" << numbered({QuestionLine, QStringLiteral("Мотивация Цель сравнение «Обе»")});
}

void TestScales::usageLists()
{
    QFETCH(QString, answers);
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(QStringList, lines);

    addAnswers(answers);
    QCOMPARE(ScaleUsage(ContentDatabase::connection()).lines(key, name), lines);
}

void TestScales::deleteAsksOnceWhenUnused()
{
    DeleteConfirmScript confirm;
    // No confirmation is queued, and the scripted prompt then lets the deletion go ahead. Row 2
    // was the last of three, so the row returned is 1.
    QCOMPARE(c().deleteScaleCommand(2, confirm.editor()), 1);
    QCOMPARE(prompts().asked,
             QStringList{QStringLiteral("confirm|Подтверждение|Вы действительно хотите удалить шкалу \"Без ответов\"?")});
    QCOMPARE(confirm.asked, QStringList());
    // The busy state is entered once and, with a depth of 0 at the end, has been left again.
    QCOMPARE(prompts().busyTimes, 1);
    QCOMPARE(prompts().busyDepth, 0);
    QCOMPARE(scaleNames(), strings({"x", "Anx"}));
    QCOMPARE(c().scales().rowCount(), 2);
}

void TestScales::deleteAsksAgainWithTheUsesWhenUsed_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("Удалить") << true;
    QTest::newRow("Отмена") << false;
}

void TestScales::deleteAsksAgainWithTheUsesWhenUsed()
{
    QFETCH(bool, remove);

    // The first answer matches by key and by name and the second by key, which makes the three
    // numbered lines expected below.
    addAnswers("insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 2, 'anx > 1');"
               "insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (2, 1002, 2, '')");
    DeleteConfirmScript confirm;
    confirm.answer(remove);
    // Row 1 is right for both decisions: after a deletion "unused" has moved up into it, and after
    // a refusal Anx still stands there.
    QCOMPARE(c().deleteScaleCommand(1, confirm.editor()), 1);
    QCOMPARE(prompts().asked,
             QStringList{QStringLiteral("confirm|Подтверждение|Вы действительно хотите удалить шкалу \"Тревога\"?")});
    // The first question shows the scale's caption "Тревога", while this second dialog is given
    // its name "Anx".
    QCOMPARE(confirm.asked, QStringList{QStringLiteral("Anx|1. ") + QuestionLine + QStringLiteral("\n\n2. ")
                                        + QuestionLine + QStringLiteral("\n\n3. ") + MemberLine + QStringLiteral("\n")});
    QCOMPARE(scaleNames(), remove ? strings({"x", "unused"}) : strings({"x", "Anx", "unused"}));
    // Answers keep their key and their condition whatever was decided.
    QCOMPARE(TestFolder::rows(m_fixture->db(), QStringLiteral("select iScaleID, vcIfChecked from answers")),
             strings({"2|anx > 1", "2|"}));
}

void TestScales::deleteNoStopsBeforeTheUsageCheck()
{
    addAnswers("insert into answers (iAnswerID, iQuestionID, iScaleID, vcIfChecked) values (1, 1000, 2, '')");
    // Answers the first question with no. The answer added above would otherwise lead on to the
    // second dialog.
    prompts().confirmations.enqueue(false);
    DeleteConfirmScript confirm;
    QCOMPARE(c().deleteScaleCommand(1, confirm.editor()), 1);
    QCOMPARE(prompts().asked.size(), 1);
    // A deletion that goes ahead takes one busy period, as in deleteAsksOnceWhenUnused; here the
    // command ends before it starts.
    QCOMPARE(prompts().busyTimes, 0);
    QCOMPARE(scaleNames(), strings({"x", "Anx", "unused"}));
}

void TestScales::rowAfterDelete_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("first row") << 0 << 0 << strings({"Anx", "unused"});
    QTest::newRow("middle row: the next scale moves up") << 1 << 1 << strings({"x", "unused"});
    // Two rows are left, 0 and 1, so the old row 2 is brought back to 1.
    QTest::newRow("last row: the new last row") << 2 << 1 << strings({"x", "Anx"});
    // -1 is treated as row 0: "x" is deleted and 0 is returned.
    QTest::newRow("no current row: the first") << -1 << 0 << strings({"Anx", "unused"});
}

void TestScales::rowAfterDelete()
{
    QFETCH(int, current);
    QFETCH(int, after);
    QFETCH(QStringList, left);

    // The script stays empty because the fixture has no answers, so no scale is in use and the
    // second dialog is not needed.
    DeleteConfirmScript confirm;
    QCOMPARE(c().deleteScaleCommand(current, confirm.editor()), after);
    QCOMPARE(scaleNames(), left);
}

void TestScales::nothingToEditOrDeleteWithoutScales()
{
    Sql::exec(ContentDatabase::connection(), QStringLiteral("delete from scales"));
    c().ReloadScales();
    ScaleEditorScript editor;
    DeleteConfirmScript confirm;
    // Row 0 does not exist in the empty grid. Both commands hand the row back and open neither a
    // dialog nor a question.
    QCOMPARE(c().editScaleCommand(0, editor.editor()), 0);
    QCOMPARE(c().deleteScaleCommand(0, confirm.editor()), 0);
    QVERIFY(editor.shown.isEmpty());
    QVERIFY(prompts().asked.isEmpty());
}

void TestScales::searchPositionsOnTheChosenScale()
{
    Sql::exec(ContentDatabase::connection(), QStringLiteral("update scales set vcScaleCaption = NULL where iScaleID = 3"));
    c().ReloadScales();
    PickerScript picker;
    // Entries in the list read caption, blank, name. The search starts from row 0, so a result of
    // 1 shows that the chosen entry was found.
    picker.choose(QStringLiteral("Тревога Anx"));
    QCOMPARE(c().searchScaleCommand(0, picker.searchPicker()), 1);
    // A scale without a caption is listed by its name after a blank.
    picker.choose(QStringLiteral(" unused"));
    QCOMPARE(c().searchScaleCommand(0, picker.searchPicker()), 2);
    picker.cancel();
    // Cancelling returns the row passed in, here 2, and the grid stays where it was.
    QCOMPARE(c().searchScaleCommand(2, picker.searchPicker()), 2);
    QCOMPARE(picker.asked, strings({"search|3|", "search|3|", "search|3|"}));
}

// Runs on QCoreApplication, without GUI support, so the tests cannot create widgets and depend on
// the scripts in place of the dialogs.
QTEST_GUILESS_MAIN(TestScales)
#include "tst_scales.moc"
