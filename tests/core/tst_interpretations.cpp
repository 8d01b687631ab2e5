/*
 * Qt Test cases that drive the interpretation dialog, its scale and function pickers, the
 * controller's add, edit and delete commands, and the grouped rows model against a small fixture
 * database. Dialogs and pickers are driven by callbacks and questions are answered by a script, so
 * nothing waits for a person. A typical command test focuses a target to load its interpretations,
 * runs a command with a row number, then compares the returned row, the grid and the rows read
 * back from the database. The model tests attach a GroupedRowsModel to the controller's
 * interpretations and render it as text. Row counts and keys in the expectations rest on each test
 * starting from the same fixture data.
 */
#include "controllerfixture.h"
#include "scripteddialogs.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/interpretationcommands.h"
#include "core/scoring/interpretationdialog.h"
#include "core/scoring/scalelookup.h"
#include "core/scoring/groupedrowsmodel.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Texts of a test written as UTF-8 literals.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Motivation 1 with targets 10 (three interpretations) and 11 (none), group 100 under target 10.
// Two scales share the name "Воля"; scale 30 has no caption. Function 2 has no caption.
const char *const Fixture =
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'M1', 'm-one');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'T10', 't-ten');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'T11', 't-eleven');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'G100', '2000');"
    "insert into scales (iScaleID, iMotivationID, vcScaleCaption, vcScaleName) values (10, 1, 'Ш1', 'Тревожность');"
    "insert into scales (iScaleID, iMotivationID, vcScaleCaption, vcScaleName) values (20, 1, 'Ш2', 'Воля');"
    "insert into scales (iScaleID, iMotivationID, vcScaleCaption, vcScaleName) values (30, 1, NULL, 'Сила');"
    "insert into scales (iScaleID, iMotivationID, vcScaleCaption, vcScaleName) values (40, 1, 'Дубль', 'Воля');"
    "insert into functions (iFunctionID, vcFunctionName, vcFunctionCaption) values (1, 'sum', 'Сумма');"
    "insert into functions (iFunctionID, vcFunctionName, vcFunctionCaption) values (2, 'avg', NULL);"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale, vcVisible, vcFunc, "
    "vcArgs, vcText) values (1, 10, 'text', 'Первая', 'Тревожность', 'x > 1', '', '', 'Текст один');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale, vcVisible, vcFunc, "
    "vcArgs, vcText) values (2, 10, 'calc', 'v', '', '', 'sum', 'a, b', '');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcMarkScale, vcVisible, vcFunc, "
    "vcArgs, vcText) values (3, 10, 'text', 'Третья', 'Воля', '', '', '', 'Текст три');";

// One interpretation row as "key|type|name|markscale|visible|func|args|text".
QStringList rowsOf(const QString &db, const QString &where = QStringLiteral("1 = 1"))
{
    // The where text is pasted in as it stands, so it must be a complete SQL condition; the
    // default "1 = 1" selects the whole table, whatever the target. Ordering by key makes the
    // result comparable with a literal list. Unwritten columns leave empty parts, as in
    // "4|calc|+|||||".
    return TestFolder::rows(db, QStringLiteral("select iInterpretationID, vcType, vcName, vcMarkScale, vcVisible, "
                                               "vcFunc, vcArgs, vcText from interpretations where ")
                                    + where + QStringLiteral(" order by iInterpretationID"));
}

// Fills every field whatever the kind, so a text item also carries "sum" and "a, b". That is how
// the tests notice when a value whose control is hidden gets lost. NodeType, ComparsionID,
// Evaluate, Yes and No get marker values for the check that the dialog leaves them alone.
RInterpretationData item(int key, const QString &type, const QString &markScale, const QString &text)
{
    RInterpretationData data;
    data.InterpretationID = key;
    data.NodeType = 7;
    data.ComparsionID = 8;
    data.TypeText = type;
    data.Name = QStringLiteral("Имя");
    data.MarkScale = markScale;
    data.Visible = QStringLiteral("x > 1");
    data.Func = QStringLiteral("sum");
    data.Args = QStringLiteral("a, b");
    data.Text = text;
    data.Evaluate = QStringLiteral("e");
    data.Yes = QStringLiteral("y");
    data.No = QStringLiteral("n");
    return data;
}

// The picker as the window fills it: every item's text, in list order; then nothing is chosen.
SearchPicker listingPicker(QStringList &texts)
{
    // The list is captured by reference, so it has to outlive the returned picker. Returning false
    // after Cancelled reports that nothing was chosen, and the dialog then keeps the scale and
    // function it had.
    return [&texts](TSearchController &controller) {
        controller.Fill();
        for (const SearchItem &entry : controller.items())
            texts << entry.text;
        controller.Cancelled();
        return false;
    };
}

// An editor that must never be shown.
bool neverShown(InterpretationDialog &)
{
    // QFAIL cannot be used here because it ends in a return without a value and this function
    // returns bool. The direct call records the failure, and false then makes the command treat
    // the dialog as cancelled.
    QTest::qFail("the interpretation dialog was shown", __FILE__, __LINE__);
    return false;
}

}

// Qt Test runs the private slots as tests, apart from init and cleanup and the slots ending in
// "_data", which supply the rows for the slot of the same name. Helpers such as focus and db must
// stay outside the slots section, or they would be taken for tests.
class TestInterpretations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutByKind_data();
    void layoutByKind();
    void openingAndResults_data();
    void openingAndResults();
    void cancelledDialogStillHandsBackItsValues();
    void lookupsAndStripping();

    void scalePicker_data();
    void scalePicker();
    void functionPicker();
    void pickersListEveryRowWithNullParts();

    void addAndEditNeedAFocusedTarget_data();
    void addAndEditNeedAFocusedTarget();
    void addAndEditStoreUnderTheirCaptions();
    void deleteQuestion_data();
    void deleteQuestion();
    void rowToSelectAfterACommand_data();
    void rowToSelectAfterACommand();

    void groupedRowsFlatAndPicked();
    void groupedRowsGroupAndUngroup();
    void groupedRowsFollowTheirTable();
    void groupedRowsReachEveryRowOfALazyTable();
    void groupedRowsStopWhenATableBringsNoMore();

private:
    void focus(int kind, int id);
    QString db() const { return m_fixture->db(); }

    // Owns the database and the controller for one test run. It is empty outside init and cleanup,
    // so db() may be called only between them.
    std::unique_ptr<ControllerFixture> m_fixture;
    // Borrowed from m_fixture and valid only as long as it lives.
    TMotivationController *m_c = nullptr;
};

void TestInterpretations::init()
{
    // Runs before each test function and again before each data row, so a row that deletes or
    // edits interpretations does not disturb the next one. The views are loaded before the tests
    // look up nodes in the scheme tree.
    m_fixture = std::make_unique<ControllerFixture>(QString::fromUtf8(Fixture));
    m_fixture->loadViews();
    m_c = &m_fixture->controller();
}

void TestInterpretations::cleanup()
{
    // The borrowed pointer is cleared before its owner is destroyed, so it does not dangle between
    // tests.
    m_c = nullptr;
    m_fixture.reset();
}

void TestInterpretations::focus(int kind, int id)
{
    // Kinds as used here are 1 for a motivation, 2 for a target and 3 for a group. A failed
    // QVERIFY returns from this helper alone: the test is marked as failed, but the calling test
    // function runs on.
    const QModelIndex node = m_c->schemeTree().findFirst(kind, id);
    QVERIFY(node.isValid());
    m_c->focusNode(node);
    // Showing the interpretations page of a target is what fills the grid: after focus(2, 10) the
    // tests expect three rows. For other kinds the grid is left as it was, which
    // addAndEditNeedAFocusedTarget depends on.
    if (kind == 2)
        m_c->showTargetPage(node, TMotivationController::TargetTab::Interpretations);
}

void TestInterpretations::layoutByKind_data()
{
    // String literals streamed into a row are stored as QString, decoded from UTF-8, so text
    // columns have to be declared as QString for QFETCH to find the matching type.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("text") << "text"
                          << strings({"Label2", "edtName", "lblMark_scale", "edtScale", "lblVisible",
                                         "edtVisible", "Label3", "mText"});
    QTest::newRow("calc") << "calc" << strings({"Label2", "edtName", "lblFunc", "edtFunc", "lblArgs", "edtArgs"});
    QTest::newRow("script: the memo alone") << "script" << strings({"mText"});
}

// Each kind shows its controls and hides every other one the kind decides about.
void TestInterpretations::layoutByKind()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    // The order is part of the contract, since other tests choose kinds by number: setKindIndex(1)
    // means "calc" and setKindIndex(2) means "script".
    QCOMPARE(InterpretationDialog::kindNames(), (strings({"text", "calc", "script"})));
    const int index = InterpretationDialog::kindIndexOf(kind);
    QCOMPARE(InterpretationDialog::kindNames().at(index), kind);
    QStringList got = InterpretationDialog::shownControls(index);
    QStringList want = shown;
    // Both lists are sorted because only the set of controls matters, not the order in which the
    // dialog names them.
    got.sort();
    want.sort();
    QCOMPARE(got, want);
    for (const QString &name : shown)
        QVERIFY2(InterpretationDialog::toggledControls().contains(name), qPrintable(name));
    // Text shows 8 controls and calc 6, with Label2 and edtName in both, which gives 8 + 6 - 2 =
    // 12. The memo of script is already among those of text. A control added to a kind has to be
    // added to this count as well.
    QCOMPARE(InterpretationDialog::toggledControls().size(), 12);
}

void TestInterpretations::openingAndResults_data()
{
    // The first four columns describe the item passed in, kindToChoose is the one action taken in
    // the dialog, the "Shown" columns are what the dialog holds before that action, and the "Out"
    // columns are what the item holds after OK.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("markScale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kindToChoose");   // -1 leaves the kind as it opened
    QTest::addColumn<int>("kindShown");
    QTest::addColumn<QString>("scaleShown");
    QTest::addColumn<int>("scaleKeyShown");
    QTest::addColumn<QString>("memoShown");
    QTest::addColumn<QString>("typeOut");
    QTest::addColumn<QString>("markScaleOut");
    QTest::addColumn<QString>("textOut");

    // The item stores a scale by name while the dialog shows its caption and key: "Тревожность" is
    // found as scale 10 and shown as "Ш1", then goes back into the item as the name.
    QTest::newRow("existing text keeps the hidden calc fields")
        << 1 << "text" << "Тревожность" << "Текст" << -1 << 0 << "Ш1" << 10 << "Текст" << "text" << "Тревожность"
        << "Текст";
    QTest::newRow("line breaks kept, tabs and backspaces dropped")
        << 1 << "text" << "Тревожность" << "a\r\nb\tc\bd\n" << -1 << 0 << "Ш1" << 10 << "a\r\nbcd\n" << "text"
        << "Тревожность" << "a\r\nbcd\n";
    QTest::newRow("two lines typed in the memo come back as two lines")
        << 1 << "text" << "Тревожность" << "Вас всё устраивает.\nКоллеги ценят вас." << -1 << 0 << "Ш1" << 10
        << "Вас всё устраивает.\nКоллеги ценят вас." << "text" << "Тревожность" << "Вас всё устраивает.\nКоллеги ценят вас.";
    // The kind comes back in the spelling of kindNames, so "CALC" returns as "calc" even though
    // nobody touched the field.
    QTest::newRow("kind without regard to case") << 2 << "CALC" << "" << "" << -1 << 1 << "" << 0 << "" << "calc"
                                                 << "" << "";
    // Pressing OK is enough to rewrite an unknown kind: "graph" opens at index 0 and comes back as
    // "text".
    QTest::newRow("unknown kind falls back to text") << 2 << "graph" << "" << "t" << -1 << 0 << "" << 0 << "t"
                                                     << "text" << "" << "t";
    // With no matching scale the key is 0 and the caption empty, and on OK the item's mark scale
    // is replaced by an empty one. The old name does not survive an otherwise unchanged dialog.
    QTest::newRow("scale name no scale has shows empty and stores empty")
        << 1 << "text" << "Пропавшая" << "t" << -1 << 0 << "" << 0 << "t" << "text" << "" << "t";
    // Scales 20 and 40 are both named "Воля". The lookup settles on 20, so the caption is "Ш2",
    // while the stored name stays the same.
    QTest::newRow("shared scale name stands for its first scale")
        << 1 << "text" << "Воля" << "t" << -1 << 0 << "Ш2" << 20 << "t" << "text" << "Воля" << "t";
    // kindShown is 0 although the result is "calc", because the dialog is inspected before
    // kindToChoose is applied.
    QTest::newRow("text changed to calc keeps condition, scale and text")
        << 1 << "text" << "Тревожность" << "Текст" << 1 << 0 << "Ш1" << 10 << "Текст" << "calc" << "Тревожность"
        << "Текст";
    // Key -1 marks a new item. The passed type, scale and text are then ignored, so "script" opens
    // as text and "old" does not appear; the name, condition, function and arguments from item()
    // come back empty too.
    QTest::newRow("new item opens empty on text") << -1 << "script" << "Тревожность" << "old" << -1 << 0 << "" << 0
                                                  << "" << "text" << "" << "";
    QTest::newRow("new calc stores an empty mark scale") << -1 << "" << "Тревожность" << "old" << 1 << 0 << "" << 0
                                                         << "" << "calc" << "" << "";
}

// Opening shows the item's values (a new item shows none); OK with the kind as the script leaves
// it hands every value back, the hidden ones included, and leaves the comparison fields alone.
void TestInterpretations::openingAndResults()
{
    QFETCH(int, key);
    QFETCH(QString, type);
    QFETCH(QString, markScale);
    QFETCH(QString, text);
    QFETCH(int, kindToChoose);
    QFETCH(int, kindShown);
    QFETCH(QString, scaleShown);
    QFETCH(int, scaleKeyShown);
    QFETCH(QString, memoShown);
    QFETCH(QString, typeOut);
    QFETCH(QString, markScaleOut);
    QFETCH(QString, textOut);

    RInterpretationData data = item(key, type, markScale, text);
    int shown = 0;
    // The callback takes the place of the person at the dialog. It receives the dialog already
    // filled from the item, and its return value becomes the result of the call: true for OK,
    // false for Cancel.
    const bool confirmed = ExecuteInterpretationDialog(m_c->database(), data, QStringLiteral("Заголовок"), 5,
                                                       [&](InterpretationDialog &dialog) {
        // Counts the calls, because the comparisons below would pass unnoticed if the callback
        // were never run.
        ++shown;
        // QCOMPARE leaves the enclosing function with a plain return on failure, which does not
        // compile in a callback returning bool. The inner lambda returns void and gives it
        // somewhere to return to; the callback itself then carries on to its own return.
        [&] {
            QCOMPARE(dialog.Caption(), QStringLiteral("Заголовок"));
            QCOMPARE(dialog.motivationKey(), 5);
            QCOMPARE(dialog.kindIndex(), kindShown);
            QCOMPARE(dialog.scaleCaption(), scaleShown);
            QCOMPARE(dialog.scaleKey(), scaleKeyShown);
            QCOMPARE(dialog.Text(), memoShown);
            QCOMPARE(dialog.Name(), key == -1 ? QString() : QStringLiteral("Имя"));
            QCOMPARE(dialog.Func(), key == -1 ? QString() : QStringLiteral("sum"));
        }();
        // An index outside the list changes nothing, so -1 can be passed straight through for the
        // rows that keep the opened kind.
        dialog.setKindIndex(kindToChoose);
        return true;
    });
    QCOMPARE(shown, 1);
    QVERIFY(confirmed);
    QCOMPARE(data.TypeText, typeOut);
    QCOMPARE(data.MarkScale, markScaleOut);
    QCOMPARE(data.Text, textOut);
    QCOMPARE(data.Name, key == -1 ? QString() : QStringLiteral("Имя"));
    QCOMPARE(data.Visible, key == -1 ? QString() : QStringLiteral("x > 1"));
    QCOMPARE(data.Func, key == -1 ? QString() : QStringLiteral("sum"));
    QCOMPARE(data.Args, key == -1 ? QString() : QStringLiteral("a, b"));
    // A new item still has key -1 after OK: the dialog does not assign one, the key appears when
    // the row is stored.
    QCOMPARE(data.InterpretationID, key);
    QCOMPARE(data.NodeType, 7);
    QCOMPARE(data.ComparsionID, 8);
    QCOMPARE(data.Evaluate, QStringLiteral("e"));
    QCOMPARE(data.Yes, QStringLiteral("y"));
    QCOMPARE(data.No, QStringLiteral("n"));
}

void TestInterpretations::cancelledDialogStillHandsBackItsValues()
{
    // On Cancel the edited values are still written into the item, and the false result is the
    // sole sign that they were not confirmed. A caller has to check that result before storing
    // anything or reusing the item.
    RInterpretationData data = item(1, QStringLiteral("text"), QStringLiteral("Тревожность"), QStringLiteral("t"));
    const bool confirmed = ExecuteInterpretationDialog(m_c->database(), data, QString(), -1,
                                                       [](InterpretationDialog &dialog) {
        dialog.setName(QStringLiteral("Новое имя"));
        dialog.setKindIndex(2);
        dialog.setKindIndex(7);   // out of the list: stays on "script"
        dialog.setText(QStringLiteral("код"));
        return false;
    });
    QVERIFY(!confirmed);
    QCOMPARE(data.Name, QStringLiteral("Новое имя"));
    QCOMPARE(data.TypeText, QStringLiteral("script"));
    QCOMPARE(data.Text, QStringLiteral("код"));
    // The script kind hides the scale controls, yet the scale name the item came with is kept.
    QCOMPARE(data.MarkScale, QStringLiteral("Тревожность"));

    // Without an editor (no window to ask with) nothing is confirmed.
    QVERIFY(!ExecuteInterpretationDialog(m_c->database(), data, QString(), -1, {}));
}

void TestInterpretations::lookupsAndStripping()
{
    const QSqlDatabase &db = m_c->database();
    QCOMPARE(ScaleLookup::ScaleCaptionByName(db, QStringLiteral("Тревожность")), QStringLiteral("Ш1"));
    QCOMPARE(ScaleLookup::ScaleCaptionByName(db, QStringLiteral("Воля")), QStringLiteral("Ш2"));
    // An empty caption has two meanings: scale 30 exists but has NULL as its caption, while the
    // next name belongs to no scale. The dialog's scaleKey tells them apart, with 30 for the first
    // case and 0 for the second.
    QCOMPARE(ScaleLookup::ScaleCaptionByName(db, QStringLiteral("Сила")), QString());
    QCOMPARE(ScaleLookup::ScaleCaptionByName(db, QStringLiteral("нет такой")), QString());
    // The name is compared as stored, case included.
    QCOMPARE(ScaleLookup::ScaleCaptionByName(db, QStringLiteral("тревожность")), QString());

    // Backspace and tab go, while line feed, carriage return, vertical tab and form feed stay. The
    // space after \x0c is needed in the literal: a hex escape takes in all following hex digits,
    // so without it the d would become part of the character code.
    QCOMPARE(StripControlChars(QStringLiteral("\ba\tb\nc\r\n\x0b\x0c d")), QStringLiteral("ab\nc\r\n\x0b\x0c d"));
    QCOMPARE(StripControlChars(QString()), QString());
}

void TestInterpretations::scalePicker_data()
{
    QTest::addColumn<QString>("choice");   // empty: cancel
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("markScale");

    // A choice must match the listed text, which is the caption, a space and the name. A scale
    // with a NULL caption is therefore listed with a leading space, as " Сила".
    QTest::newRow("a scale") << "Ш1 Тревожность" << "Ш1" << 10 << "Тревожность";
    QTest::newRow("a scale without caption") << " Сила" << "" << 30 << "Сила";
    // Scale 40 is picked, but the item can hold only the name "Воля", and that name resolves to
    // scale 20. The dialog shows the scale that will be found on reopening, hence "Ш2" and 20.
    QTest::newRow("the second of two with one name stands as the first") << "Дубль Воля" << "Ш2" << 20 << "Воля";
    QTest::newRow("cancelled keeps the scale") << "" << "Ш2" << 20 << "Воля";
}

// The person picks among the scales of every motivation; the item keeps the scale by name.
void TestInterpretations::scalePicker()
{
    QFETCH(QString, choice);
    QFETCH(QString, caption);
    QFETCH(int, key);
    QFETCH(QString, markScale);

    // The answer has to be scripted before the dialog asks for it. verifyAllUsed below then
    // catches a picker that was never opened.
    PickerScript picker;
    if (choice.isEmpty())
        picker.cancel();
    else
        picker.choose(choice);
    RInterpretationData data = item(3, QStringLiteral("text"), QStringLiteral("Воля"), QString());
    QVERIFY(ExecuteInterpretationDialog(m_c->database(), data, QString(), 1, [&](InterpretationDialog &dialog) {
        dialog.chooseScale(picker.searchPicker());
        [&] {
            QCOMPARE(dialog.scaleCaption(), caption);
            QCOMPARE(dialog.scaleKey(), key);
        }();
        return true;
    }));
    // The 4 agrees with the four scales of the fixture, just as the 2 in functionPicker agrees
    // with its two functions.
    QCOMPARE(picker.asked, strings({"search|4|"}));
    QVERIFY(picker.verifyAllUsed());
    QCOMPARE(data.MarkScale, markScale);
}

void TestInterpretations::functionPicker()
{
    PickerScript picker;
    // Answers are used up in order: the first call picks a function, the second is cancelled and
    // must leave "avg" in place. The listed text has a trailing space because function 2 has no
    // caption, but the dialog keeps the bare function name.
    picker.choose(QStringLiteral("avg "));
    picker.cancel();
    RInterpretationData data = item(2, QStringLiteral("calc"), QString(), QString());
    data.Func = QStringLiteral("old");
    QVERIFY(ExecuteInterpretationDialog(m_c->database(), data, QString(), 1, [&](InterpretationDialog &dialog) {
        dialog.chooseFunction(picker.searchPicker());
        [&] { QCOMPARE(dialog.Func(), QStringLiteral("avg")); }();
        dialog.chooseFunction(picker.searchPicker());
        [&] { QCOMPARE(dialog.Func(), QStringLiteral("avg")); }();
        return true;
    }));
    QCOMPARE(picker.asked, (strings({"search|2|", "search|2|"})));
    QCOMPARE(data.Func, QStringLiteral("avg"));
}

// Both lists in name order, a part never written leaving the rest of the text.
void TestInterpretations::pickersListEveryRowWithNullParts()
{
    InterpretationDialog dialog(m_c->database());
    dialog.open(item(-1, QString(), QString(), QString()), QString(), 1);
    QStringList scales;
    dialog.chooseScale(listingPicker(scales));
    // The order follows the name, not the caption or the key: Воля, Сила, Тревожность. The two
    // scales named "Воля" come as 20, then 40. If a NULL caption spoiled the joined text, " Сила"
    // would be listed as an empty entry.
    QCOMPARE(scales, (strings({"Ш2 Воля", "Дубль Воля", " Сила", "Ш1 Тревожность"})));
    QStringList functions;
    dialog.chooseFunction(listingPicker(functions));
    QCOMPARE(functions, (strings({"avg ", "sum Сумма"})));
    QCOMPARE(dialog.scaleKey(), 0);
    QCOMPARE(dialog.Func(), QString());
}

void TestInterpretations::addAndEditNeedAFocusedTarget_data()
{
    QTest::addColumn<int>("kind");   // 0: nothing focused
    QTest::addColumn<int>("id");
    QTest::newRow("nothing focused") << 0 << 0;
    QTest::newRow("motivation") << 1 << 1;
    QTest::newRow("group") << 3 << 100;
}

// Without a target focused "Добавить" and "Править" open nothing and store nothing; "Удалить"
// needs only a row.
void TestInterpretations::addAndEditNeedAFocusedTarget()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    // Target 10 is focused first to fill the grid, and the focus then moves elsewhere. The three
    // rows stay in the grid, which gives the state under test: a current row without a focused
    // target.
    focus(2, 10);
    if (kind == 0)
        m_c->focusNode(QModelIndex());
    else
        focus(kind, id);
    QCOMPARE(m_c->interpretations().rowCount(), 3);
    const QStringList before = rowsOf(db());

    // A command that does nothing returns the row it was given, so the caller can select the
    // result without asking whether anything happened.
    QCOMPARE(m_c->addInterpretationCommand(1, neverShown), 1);
    QCOMPARE(m_c->editInterpretationCommand(1, neverShown), 1);
    QCOMPARE(rowsOf(db()), before);
    QVERIFY(m_fixture->prompts().asked.isEmpty());

    // The answer is queued before the command because the question is asked and answered inside
    // the call. Deleting row 1 removes interpretation 2, and the returned 1 is now the row of
    // interpretation 3.
    m_fixture->prompts().confirmations.enqueue(true);
    QCOMPARE(m_c->deleteInterpretationCommand(1), 1);
    QCOMPARE(rowsOf(db()).size(), 2);
    QCOMPARE(m_fixture->prompts().ofKind(QStringLiteral("confirm")).size(), 1);
}

void TestInterpretations::addAndEditStoreUnderTheirCaptions()
{
    focus(2, 10);
    QStringList captions;
    // One editor serves both commands and shows what each starts from: adding begins with an empty
    // name and yields "+", editing row 0 yields "Первая+". The caption and motivation key are
    // recorded to prove that each command opens the dialog in its own way.
    const InterpretationDialogEditor editor = [&](InterpretationDialog &dialog) {
        captions << dialog.Caption() + QLatin1Char('|') + QString::number(dialog.motivationKey());
        dialog.setName(dialog.Name() + QStringLiteral("+"));
        dialog.setKindIndex(1);
        return true;
    };
    // The new row lands at the end of the grid with key 4, but the returned row is the old current
    // one, 0, so the selection does not jump to it.
    QCOMPARE(m_c->addInterpretationCommand(0, editor), 0);
    QCOMPARE(m_c->interpretations().rowCount(), 4);
    QCOMPARE(m_c->editInterpretationCommand(0, editor), 0);
    QCOMPARE(captions, (strings({"Создание интерпретации|1", "Редактирование интерпретации|1"})));
    // The edit keeps what the calc kind hides; the new row belongs to the focused target.
    QCOMPARE(rowsOf(db()), (strings({"1|calc|Первая+|Тревожность|x > 1|||Текст один",
                                        "2|calc|v|||sum|a, b|",
                                        "3|text|Третья|Воля||||Текст три",
                                        "4|calc|+|||||"})));
    QCOMPARE(TestFolder::rows(db(), QStringLiteral("select iTargetID from interpretations where iInterpretationID = 4")),
             strings({"10"}));
    // The grid shows the edit.
    QCOMPARE(m_c->interpretations().record(0).value(QStringLiteral("vcName")).toString(), QStringLiteral("Первая+"));

    // Cancelled: nothing stored, the row stays.
    const QStringList before = rowsOf(db());
    const InterpretationDialogEditor cancel = [](InterpretationDialog &dialog) {
        dialog.setName(QStringLiteral("не сохранять"));
        return false;
    };
    QCOMPARE(m_c->addInterpretationCommand(2, cancel), 2);
    QCOMPARE(m_c->editInterpretationCommand(2, cancel), 2);
    QCOMPARE(rowsOf(db()), before);
    // No current row: nothing to edit.
    QCOMPARE(m_c->editInterpretationCommand(-1, neverShown), -1);
    // The grid now has rows 0 to 3, so 4 is the first number past the end. It is handled like -1:
    // no dialog is opened and the number comes back unchanged.
    QCOMPARE(m_c->editInterpretationCommand(4, neverShown), 4);
}

void TestInterpretations::deleteQuestion_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("shown");

    // The last of the 110 characters is Cyrillic and takes two bytes in UTF-8, so a limit counted
    // in bytes would cut at another place and fail the comparison.
    const QString hundredTen = QString(109, QLatin1Char('x')) + QStringLiteral("я");
    QTest::newRow("110 characters whole, No deletes nothing") << 110 << false << hundredTen;
    QTest::newRow("111 characters cut to 110") << 111 << true << hundredTen + QStringLiteral("...");
    QTest::newRow("empty text") << 0 << true << QString();
}

void TestInterpretations::deleteQuestion()
{
    QFETCH(int, length);
    QFETCH(bool, answer);
    QFETCH(QString, shown);

    // The full text has 109 + 1 + 5 = 115 characters and is truncated to the length under test. At
    // 111 it ends in "к", which the question must replace with "...".
    QString text = QString(109, QLatin1Char('x')) + QStringLiteral("я") + QStringLiteral("конец");
    text.truncate(length);
    // The text is changed before the target is focused, so the grid loads the new value.
    TestFolder::exec(db(), QStringLiteral("update interpretations set vcText = '%1' where iInterpretationID = 2").arg(text));
    focus(2, 10);
    m_fixture->prompts().confirmations.enqueue(answer);
    m_c->deleteInterpretationCommand(1);
    // The name and the text both go into the question. With an empty text the separator stays, so
    // the question ends in ", ?".
    QCOMPARE(m_fixture->prompts().asked,
             QStringList{QStringLiteral("confirm|Подтверждение|Вы действительно хотите удалить интерпретацию \"v\", ")
                         + shown + QStringLiteral("?")});
    QCOMPARE(rowsOf(db(), QStringLiteral("iInterpretationID = 2")).size(), answer ? 0 : 1);
    QCOMPARE(rowsOf(db()).size(), answer ? 2 : 3);
    QCOMPARE(m_c->interpretations().rowCount(), answer ? 2 : 3);
}

void TestInterpretations::rowToSelectAfterACommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("rows");

    QTest::newRow("add keeps the row number") << "add" << 1 << 1 << 4;
    QTest::newRow("add with no current row takes the first") << "add" << -1 << 0 << 4;
    QTest::newRow("delete in the middle keeps the row number") << "delete" << 1 << 1 << 2;
    // Two rows are left after the delete, numbered 0 and 1, so the old number 2 is brought down to
    // 1. In the middle row's case the number 1 still exists and now points to the following
    // interpretation.
    QTest::newRow("delete of the last row takes the new last") << "delete" << 2 << 1 << 2;
    QTest::newRow("delete without a current row asks nothing") << "delete" << -1 << -1 << 3;
    QTest::newRow("edit keeps the row number") << "edit" << 2 << 2 << 3;
}

void TestInterpretations::rowToSelectAfterACommand()
{
    QFETCH(QString, command);
    QFETCH(int, current);
    QFETCH(int, selected);
    QFETCH(int, rows);

    // No confirmation is queued in this test although deletes are expected to succeed, so it
    // relies on the scripted prompts agreeing when they have no answer waiting.
    focus(2, 10);
    const InterpretationDialogEditor ok = [](InterpretationDialog &) { return true; };
    int got = -99;
    if (command == QLatin1String("add"))
        got = m_c->addInterpretationCommand(current, ok);
    else if (command == QLatin1String("edit"))
        got = m_c->editInterpretationCommand(current, ok);
    else
        got = m_c->deleteInterpretationCommand(current);
    QCOMPARE(got, selected);
    QCOMPARE(m_c->interpretations().rowCount(), rows);
    QCOMPARE(m_fixture->prompts().asked.size(), command == QLatin1String("delete") && current >= 0 ? 1 : 0);

    // The last row removed leaves none to select.
    if (command == QLatin1String("delete") && current >= 0) {
        // Two rows are left at this point. The first call removes one of them, the second empties
        // the grid and has to return -1, since no row remains to select.
        m_c->deleteInterpretationCommand(0);
        QCOMPARE(m_c->deleteInterpretationCommand(0), -1);
        QCOMPARE(m_c->interpretations().rowCount(), 0);
    }
}

namespace {

// Renders the model as text: a group row in brackets, its children indented by two spaces, and
// after "@" the row number in the source table. "  w@4" is thus a grouped row that stands at row 4
// of the table. An ungrouped model gives the same lines without brackets and indent.
QStringList shownRows(const GroupedRowsModel &model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex top = model.index(row, 0);
        if (model.isGroupRow(top)) {
            lines << QStringLiteral("[") + top.data().toString() + QStringLiteral("]");
            for (int child = 0; child < model.rowCount(top); ++child)
                lines << QStringLiteral("  ") + model.index(child, 0, top).data().toString() + QLatin1Char('@')
                             + QString::number(model.sourceRow(model.index(child, 0, top)));
        } else {
            lines << top.data().toString() + QLatin1Char('@') + QString::number(model.sourceRow(top));
        }
    }
    return lines;
}

// The positions here are the column numbers the tests use: setGroupColumn(1) groups by vcType, and
// column 3 is vcText.
const QList<GroupedRowsModel::Column> GridColumns{{QStringLiteral("vcName"), QStringLiteral("Название")},
                                                 {QStringLiteral("vcType"), QStringLiteral("Тип")},
                                                 {QStringLiteral("vcVisible"), QStringLiteral("Условие")},
                                                 {QStringLiteral("vcText"), QStringLiteral("Текст")}};

}

// Ungrouped the model is its table, row for row; picked columns show in their order and titles.
void TestInterpretations::groupedRowsFlatAndPicked()
{
    m_c->LoadInterpretations(10);
    GroupedRowsModel model;
    // The tester listens to the model's signals and checks its indexes, parents and counts at each
    // change, failing the test on a contradiction. It is created before the source is set so that
    // this first reset is checked too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(&m_c->interpretations());
    // Until columns are picked the model shows all columns of the table in table order, which is
    // why vcName is at 4 here and at 0 after setColumns.
    QCOMPARE(model.columnCount(), m_c->interpretations().columnCount());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1, 0).data().toInt(), 2);
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("vcName"));

    // A picked field the table lacks keeps its place and title instead of shifting its neighbours.
    // Its cells are invalid and its source column is -1.
    model.setColumns(GridColumns + QList<GroupedRowsModel::Column>{{QStringLiteral("vcMissing"), QStringLiteral("?")}});
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Тип"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Первая"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("calc"));
    QCOMPARE(model.index(2, 3).data().toString(), QStringLiteral("Текст три"));
    QVERIFY(!model.index(0, 4).data().isValid());
    QCOMPARE(model.sourceColumn(1), 2);
    QCOMPARE(model.sourceColumn(4), -1);
    QVERIFY(!model.hasChildren(model.index(0, 0)));
    QCOMPARE(model.sourceRow(model.index(2, 1)), 2);
    QCOMPARE(model.indexOfSourceRow(2, 1), model.index(2, 1));
    QVERIFY(!model.indexOfSourceRow(3).isValid());
    QVERIFY(!model.isGroupRow(model.index(0, 0)));
}

// Grouped by a column: one row per value in order of the value, the table's rows under it in
// table order; ungrouped again the table comes back as it was.
void TestInterpretations::groupedRowsGroupAndUngroup()
{
    // "Script" with a capital tests the order of the groups: compared by character code it would
    // come before "calc", but the expected order calc, Script, text ignores case. The second calc
    // row stands apart from the first in the table, so grouping has to gather rows that are not
    // neighbours.
    TestFolder::exec(db(), QStringLiteral("insert into interpretations (iInterpretationID, iTargetID, vcType, vcName) "
                                          "values (4, 10, 'Script', 'Четвёртая');"
                                          "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName) "
                                          "values (5, 10, 'calc', 'w')"));
    m_c->LoadInterpretations(10);
    GroupedRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(&m_c->interpretations());
    model.setColumns(GridColumns);
    const QStringList flat = shownRows(model);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setGroupColumn(1);
    // Grouping must announce itself with exactly one reset. Choosing the same column again further
    // down must add none, so views do not lose their selection and expanded rows for nothing.
    QCOMPARE(resets.size(), 1);
    QVERIFY(model.isGrouped());
    QCOMPARE(shownRows(model), (strings({"[Тип: calc]", "  v@1", "  w@4", "[Тип: Script]", "  Четвёртая@3",
                                            "[Тип: text]", "  Первая@0", "  Третья@2"})));
    const QModelIndex group = model.index(1, 0);
    QVERIFY(model.isGroupRow(group));
    QCOMPARE(model.sourceRow(group), -1);
    // A group row has its title in column 0 and no data in the others.
    QVERIFY(!model.index(0, 1).data().isValid());
    // Table row 3 is the first child of the Script group, so it maps to row 0 under that group
    // rather than to a top row. Its condition was never written, hence the empty text on the next
    // line.
    QCOMPARE(model.indexOfSourceRow(3, 2), model.index(0, 2, group));
    QCOMPARE(model.index(0, 2, group).data().toString(), QString());
    QCOMPARE(model.index(0, 0, model.index(2, 0)).siblingAtColumn(3).data().toString(), QStringLiteral("Текст один"));
    QVERIFY(model.flags(group) & Qt::ItemIsEnabled);

    model.setGroupColumn(1);
    QCOMPARE(resets.size(), 1);
    model.setGroupColumn(-1);
    QVERIFY(!model.isGrouped());
    QCOMPARE(shownRows(model), flat);
    // A column the model lacks groups nothing.
    model.setGroupColumn(9);
    QCOMPARE(shownRows(model), flat);
}

// Reloading, inserting and deleting through the controller reach the groups.
void TestInterpretations::groupedRowsFollowTheirTable()
{
    focus(2, 10);
    GroupedRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(&m_c->interpretations());
    model.setColumns(GridColumns);
    model.setGroupColumn(1);
    QCOMPARE(model.rowCount(), 2);

    m_c->addInterpretationCommand(0, [](InterpretationDialog &dialog) {
        dialog.setKindIndex(2);
        dialog.setName(QStringLiteral("скрипт"));
        return true;
    });
    QCOMPARE(shownRows(model), (strings({"[Тип: calc]", "  v@1", "[Тип: script]", "  скрипт@3", "[Тип: text]",
                                            "  Первая@0", "  Третья@2"})));
    // The argument is a table row, not a row of the grouped model. Table row 1 was the sole calc
    // row, so its group disappears, and the rows after it move up by one: "скрипт" from 3 to 2 and
    // "Третья" from 2 to 1.
    m_c->deleteInterpretationCommand(1);
    QCOMPARE(shownRows(model), (strings({"[Тип: script]", "  скрипт@2", "[Тип: text]", "  Первая@0",
                                            "  Третья@1"})));
    m_c->LoadInterpretations(11);
    QCOMPARE(model.rowCount(), 0);
    // Releasing the data sets leaves the model attached to the same table object, so the next load
    // brings the groups back without another setSourceModel.
    m_c->releaseDataSets();
    QCOMPARE(model.rowCount(), 0);
    m_c->LoadInterpretations(10);
    QCOMPARE(model.rowCount(), 2);

    // A table that goes away leaves an empty model.
    {
        // Declared in an inner block so that it is destroyed while the model still uses it. The
        // model has to notice this, empty itself and drop its pointer; otherwise the calls after
        // the block would reach a dead table. The two groups before that are script and text, as
        // the calc row was deleted above.
        QSqlQueryModel other;
        Sql::fill(other, m_c->database(), QStringLiteral("select * from interpretations"));
        model.setSourceModel(&other);
        QCOMPARE(model.rowCount(), 2);
    }
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.sourceModel(), nullptr);
}

// A query model hands its rows over in portions; the groups hold every row all the same.
void TestInterpretations::groupedRowsReachEveryRowOfALazyTable()
{
    {
        Sql::Transaction transaction(m_c->database());
        // A QSqlQueryModel fetches 255 rows at a time when the driver cannot report the size of a
        // result, so 600 rows take several portions. Odd numbers become calc and even ones text,
        // 300 of each.
        for (int i = 0; i < 600; ++i)
            Sql::exec(m_c->database(),
                      QStringLiteral("insert into interpretations (iTargetID, vcType, vcName) values (11, :1, :2)"),
                      Sql::args(i % 2 ? QStringLiteral("calc") : QStringLiteral("text"), QString::number(i)));
        transaction.commit();
    }
    m_c->LoadInterpretations(11);
    GroupedRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(&m_c->interpretations());
    model.setColumns(GridColumns);
    // The test fetches nothing itself, so the model has to draw in all portions before it reports
    // its rows, ungrouped as well as grouped.
    QCOMPARE(model.rowCount(), 600);
    model.setGroupColumn(1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(model.index(0, 0)), 300);
    QCOMPARE(model.rowCount(model.index(1, 0)), 300);
    // The text group holds the even numbers in table order, so its last child, 299, is named 2 *
    // 299 = 598.
    QCOMPARE(model.index(299, 0, model.index(1, 0)).data().toString(), QStringLiteral("598"));
    QCOMPARE(model.sourceRow(model.indexOfSourceRow(599)), 599);
}

namespace {

// A table that always says it has more rows and never brings any, as a data set over an open
// query can.
class EndlessPromiseTable : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.column()) : QVariant();
    }
    // Together with the empty fetchMore this would keep a loop that fetches while canFetchMore is
    // true running forever. A reader of such a table has to stop once a fetch leaves the row count
    // unchanged.
    bool canFetchMore(const QModelIndex &) const override { return true; }
    void fetchMore(const QModelIndex &) override {}
};

}

void TestInterpretations::groupedRowsStopWhenATableBringsNoMore()
{
    EndlessPromiseTable table;
    GroupedRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(&table);
    // Reaching this line at all is half of the test, since an endless fetch would hang in
    // setSourceModel or in rowCount. The one row the table does have must still be shown.
    QCOMPARE(model.rowCount(), 1);
}

// Runs the tests under a QCoreApplication, without a GUI, so code reached from here must not
// create widgets. The moc include that follows is needed because a class with Q_OBJECT is defined
// in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestInterpretations)
#include "tst_interpretations.moc"
