/*
 * Tests the dialogs that edit and delete a scale, and the scales page of the main window, by
 * working real widgets. The dialogs are modal, so a test first registers a script, then makes the
 * call or triggers the action that opens the window; the script checks the widgets and clicks a
 * button, and verifyShown() afterwards confirms that it ran. Two dialogs are also called directly
 * with a data struct, which shows what they hand back. The page tests go through the toolbar
 * actions instead and compare the grid's current row, and for changes the rows in the database
 * file. Window and database are built anew for every test run.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/scoring/frmconfirmscaledelete.h"
#include "ui/scoring/frmeditscale.h"
#include "ui/search/fmsearch.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>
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

// Answer 1 scores into scale 2, so deleting it asks a second time.
const char *const Scales =
    ";insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType) "
    "values (2, 1, 'Anx', 'Тревога', 'enum');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType) "
    "values (3, 1, 'Wil', 'Воля', 'integer');"
    "update answers set iScaleID = 2 where iAnswerID = 1";

// The editors of the scale dialog, with the label each is named by.
const char *const Labelled[][2] = {
    {"edtName", "Имя шкалы"}, {"edtCaption", "Название"}, {"cbType", "Тип шкалы"}, {"edtGroup", "Группа шкал"},
};

// The order matches the High, Avg, Low list compared after the dialog closes. The names also serve
// as the texts typed into the editors.
const char *const RangeEditors[] = {"edtHighMin", "edtHighMax", "edtAvgMin", "edtAvgMax", "edtLowMin", "edtLowMax"};

// Picks the item of that text in "Быстрый переход" once it shows.
std::unique_ptr<ModalDialogScript> whenSearchShowsChoose(const QString &text)
{
    // The text is captured by value because the lambda runs after this function has returned. The
    // caller keeps the returned script to ask it for verifyShown().
    return ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [text](TfmSearch *window) {
        auto *list = child<QTreeView>(window, QStringLiteral("vst"));
        // Without a recursive flag, match() looks only at the siblings of the first index, here
        // the top-level items. It stops at one hit, so the size is 1 or 0 and a duplicate text
        // would go unnoticed.
        const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                          Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->setCurrentIndex(rows.first());
        child<QPushButton>(window, QStringLiteral("btnOk"))->click();
    });
}

}

// QObject has to stay the first base, as moc requires. The private fixture base supplies the
// window, the widget lookup and the recorded prompts.
class TestScaleWindows : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so
    // both rows of the delete test get a window of their own.
    void init();
    void cleanup();

    void editDialogRoundTrip();
    void newScaleOpensEmptyAndCancels();
    // Qt Test pairs this with deleteDialogRoundTrip() by the _data suffix; renaming one without
    // the other breaks the link.
    void deleteDialogRoundTrip_data();
    void deleteDialogRoundTrip();

    void gridShowsCaptionNameAndType();
    void f3OpensTheSearchAndPositionsTheGrid();
    void pageButtonsReachTheCommands();

private:
    QTableView *grid() { return named<QTableView>(QStringLiteral("grScales")); }
    // The content mode with the motivation focused: the scales page shows.
    void showScalesPage()
    {
        named<QToolBox>(QStringLiteral("AdvNavBar1"))->setCurrentIndex(TfrmMain::PanelContent);
        c().focusNode(c().schemeTree().findFirst(1, 1));
        // A failed QVERIFY returns from this helper only; the calling test carries on with its
        // next statement.
        QVERIFY(named(QStringLiteral("pnlContent_motivation"))->isVisible());
    }
    // Reads the database file, not the grid, so it shows what was really stored. Ordering by ID
    // puts a newly added scale last.
    QStringList names() { return TestFolder::rows(folder().databasePath(), QStringLiteral("select vcScaleName from scales order by iScaleID")); }
};

void TestScaleWindows::init()
{
    // Scales begins with a semicolon that ends the last statement of the fixture script, so it has
    // to be appended after it. It adds IDs 2 and 3 to the fixture's own scale S, giving the three
    // rows the tests count on.
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script) + QString::fromUtf8(Scales));
    watch(&c().scales());
    // When a check fails in init(), Qt Test skips the body of the test.
    QVERIFY(showMainWindow());
}

void TestScaleWindows::cleanup()
{
    closeMainWindow();
}

// Sends a filled scale through the dialog, changes some fields there and compares the struct
// afterwards. Fields the script leaves alone, such as the group, must come back unchanged.
void TestScaleWindows::editDialogRoundTrip()
{
    RScaleData scale;
    // The script never touches the ID, and it must still be 7 after the dialog is accepted.
    scale.ScaleID = 7;
    scale.Name = QStringLiteral("Anx");
    scale.Caption = QStringLiteral("Тревога");
    // Upper case here, while the combo box is expected to select "enum": the type has to be found
    // without regard to case.
    scale.ScaleType = QStringLiteral("ENUM");
    scale.Group = QStringLiteral("Группа");
    scale.HighMin = QStringLiteral("9");
    scale.ValuesList = QStringLiteral("один\nдва");

    auto script = ModalDialogScript::expect<TfrmEditScale>(QStringLiteral("frmEditScale"), [](TfrmEditScale *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Добавление/редактирование шкалы"));
        // expandedTo() takes the larger value per dimension, so a font that needs more room does
        // not fail the test: with a minimum hint of 420x260 the expected size is 420x285.
        QCOMPARE(d->size(), QSize(395, 285).expandedTo(d->minimumSizeHint()));
        for (const auto &[editor, label] : Labelled) {
            QLabel *found = nullptr;
            for (QLabel *l : d->findChildren<QLabel *>()) {
                // The label is found through its buddy link, so this proves the link as well as
                // the text.
                if (l->buddy() == child<QWidget>(d, QLatin1String(editor)))
                    found = l;
            }
            QVERIFY2(found, editor);
            QCOMPARE(found->text(), QString::fromUtf8(label));
        }
        auto *type = child<QComboBox>(d, QStringLiteral("cbType"));
        auto *ranges = child<QGroupBox>(d, QStringLiteral("pnlRanges"));
        auto *values = child<QGroupBox>(d, QStringLiteral("pnlEnumValues"));
        QVERIFY(!type->isEditable());
        QCOMPARE(type->currentText(), QStringLiteral("enum"));
        QCOMPARE(ranges->title(), QStringLiteral("Диапазоны значений"));
        QCOMPARE(values->title(), QStringLiteral("Список значений шкалы"));
        // isVisible() is true only while the dialog itself is on screen, so these checks have to
        // run inside the script.
        QVERIFY(values->isVisible());
        QVERIFY(!ranges->isVisible());
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edtName"))->text(), QStringLiteral("Anx"));
        // The range value is loaded into its editor even though the enum type keeps its panel
        // hidden.
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edtHighMin"))->text(), QStringLiteral("9"));
        QCOMPARE(child<QPlainTextEdit>(d, QStringLiteral("mValues"))->toPlainText(), QStringLiteral("один\nдва"));

        // The ranges show for a number type, in the place of the values; filled, then hidden
        // again, they are still returned.
        type->setCurrentIndex(type->findText(QStringLiteral("integer")));
        QVERIFY(ranges->isVisible());
        QVERIFY(!values->isVisible());
        // Both panels take the same cell of the form.
        auto *form = qobject_cast<QGridLayout *>(d->layout());
        // The cast gives null if the form's layout is not a grid; stop before using it.
        QVERIFY(form);
        int rangesAt[4], valuesAt[4];
        form->getItemPosition(form->indexOf(ranges), &rangesAt[0], &rangesAt[1], &rangesAt[2], &rangesAt[3]);
        form->getItemPosition(form->indexOf(values), &valuesAt[0], &valuesAt[1], &valuesAt[2], &valuesAt[3]);
        // The four numbers are row, column, row span and column span; all must agree for the
        // panels to replace each other in place.
        QVERIFY(std::equal(rangesAt, rangesAt + 4, valuesAt));
        // Each editor gets its own name as text, so two swapped fields would show up in the final
        // comparison. This also overwrites the "9" in edtHighMin.
        for (const char *name : RangeEditors)
            child<QLineEdit>(d, QLatin1String(name))->setText(QLatin1String(name));
        // A string scale has neither ranges nor a value list, so both panels hide.
        type->setCurrentIndex(type->findText(QStringLiteral("string")));
        QVERIFY(!ranges->isVisible());
        QVERIFY(!values->isVisible());
        // This type stays selected until OK, so the ranges typed above are returned while their
        // panel is hidden.
        type->setCurrentIndex(type->findText(QStringLiteral("enum-multiple")));
        QVERIFY(values->isVisible());
        child<QLineEdit>(d, QStringLiteral("edtCaption"))->setText(QStringLiteral("Новая"));

        // Every control is reached with Tab.
        QSet<QString> reached;
        QWidget *w = child<QWidget>(d, QStringLiteral("edtName"));
        // The focus chain is a ring that also holds hidden widgets and ones Tab skips, so the
        // range editors are found though their panel is hidden. The set absorbs repeats if the
        // walk wraps round; a dialog with many more widgets would need more than 30 steps.
        for (int i = 0; i < 30; ++i, w = w->nextInFocusChain())
            reached << w->objectName();
        for (const char *name : {"edtName", "edtCaption", "cbType", "edtGroup", "edtHighMin", "edtHighMax",
                                 "edtAvgMin", "edtAvgMax", "edtLowMin", "edtLowMax", "mValues", "btnOk", "BitBtn1"}) {
            QVERIFY2(reached.contains(QLatin1String(name)), name);
            // Being in the chain is not enough for Tab to stop at a widget; its focus policy must
            // contain the TabFocus bit, as StrongFocus does.
            QVERIFY2(child<QWidget>(d, QLatin1String(name))->focusPolicy() & Qt::TabFocus, name);
        }
        QCOMPARE(child<QPushButton>(d, QStringLiteral("BitBtn1"))->text(), QStringLiteral("Отмена"));
        child<QPushButton>(d, QStringLiteral("btnOk"))->click();
    });
    // The call returns once the dialog has closed: true for OK, with the edits written into the
    // scale passed in.
    QVERIFY(TfrmEditScale::editor(&window())(scale));
    QVERIFY(script->verifyShown());
    QCOMPARE(scale.ScaleID, 7);
    QCOMPARE(scale.Caption, QStringLiteral("Новая"));
    QCOMPARE(scale.ScaleType, QStringLiteral("enum-multiple"));
    QCOMPARE(scale.Group, QStringLiteral("Группа"));
    QCOMPARE(QStringList({scale.HighMin, scale.HighMax, scale.AvgMin, scale.AvgMax, scale.LowMin, scale.LowMax}),
             strings({"edtHighMin", "edtHighMax", "edtAvgMin", "edtAvgMax", "edtLowMin", "edtLowMax"}));
    QCOMPARE(scale.ValuesList, QStringLiteral("один\nдва"));
}

void TestScaleWindows::newScaleOpensEmptyAndCancels()
{
    RScaleData scale;
    // A type missing from the combo box's list leaves the index at -1, and neither panel shows.
    scale.ScaleType = QStringLiteral("something");
    auto script = ModalDialogScript::expect<TfrmEditScale>(QStringLiteral("frmEditScale"), [](TfrmEditScale *d) {
        QCOMPARE(child<QComboBox>(d, QStringLiteral("cbType"))->currentIndex(), -1);
        QVERIFY(!child<QWidget>(d, QStringLiteral("pnlRanges"))->isVisible());
        QVERIFY(!child<QWidget>(d, QStringLiteral("pnlEnumValues"))->isVisible());
        child<QLineEdit>(d, QStringLiteral("edtName"))->setText(QStringLiteral("typed"));
        child<QPushButton>(d, QStringLiteral("BitBtn1"))->click();
    });
    QVERIFY(!TfrmEditScale::editor(&window())(scale));
    QVERIFY(script->verifyShown());
    // Cancel must discard "typed". QString compares null and empty as equal, so either passes.
    QCOMPARE(scale.Name, QString());
}

void TestScaleWindows::deleteDialogRoundTrip_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("result");
    QTest::newRow("Удалить") << "btnDelete" << true;
    QTest::newRow("Отмена") << "btnCancel" << false;
}

void TestScaleWindows::deleteDialogRoundTrip()
{
    QFETCH(QString, button);
    QFETCH(bool, result);

    // The second entry is empty: the two entries joined by a line break give the trailing newline
    // expected in Memo1.
    ScaleDeleteState usage{QStringLiteral("Anx"), {QStringLiteral("1. M1 T10 G100 T10 Q second"), QString()}};
    auto script = ModalDialogScript::expect<TfrmConfirmScaleDelete>(
        QStringLiteral("frmConfirmScaleDelete"), [button](TfrmConfirmScaleDelete *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Удаление шкалы \"Anx\""));
            QCOMPARE(d->size(), QSize(505, 414).expandedTo(d->minimumSizeHint()));
            auto *label = child<QLabel>(d, QStringLiteral("Label1"));
            QCOMPARE(label->text(), QStringLiteral("Внимание! Вы собираетесь удалить шкалу \"Anx\", которая "
                                                   "используется в следующих вопросах:"));
            QVERIFY(label->wordWrap());
            QCOMPARE(label->buddy(), child<QWidget>(d, QStringLiteral("Memo1")));
            QCOMPARE(child<QPlainTextEdit>(d, QStringLiteral("Memo1"))->toPlainText(),
                     QStringLiteral("1. M1 T10 G100 T10 Q second\n"));
            auto *remove = child<QPushButton>(d, QStringLiteral("btnDelete"));
            QCOMPARE(remove->text(), QStringLiteral("Удалить"));
            // As the default button, this is the one Enter presses.
            QVERIFY(remove->isDefault());
            QCOMPARE(child<QPushButton>(d, QStringLiteral("btnCancel"))->text(), QStringLiteral("Отмена"));
            child<QPushButton>(d, button)->click();
        });
    QCOMPARE(TfrmConfirmScaleDelete::editor(&window())(usage), result);
    QVERIFY(script->verifyShown());
}

void TestScaleWindows::gridShowsCaptionNameAndType()
{
    showScalesPage();
    QHeaderView *header = grid()->horizontalHeader();
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks the columns in displayed order and maps each to its model column, so moved
        // sections are read as the user sees them and hidden ones are left out.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << grid()->model()->headerData(logical, Qt::Horizontal).toString();
    }
    QCOMPARE(titles, strings({"Название шкалы", "Шкала", "Тип"}));
    QCOMPARE(grid()->model()->rowCount(), 3);
    // With no edit triggers, a double-click starts no in-place editor and is free to open the
    // dialog.
    QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestScaleWindows::f3OpensTheSearchAndPositionsTheGrid()
{
    showScalesPage();
    // The search items read caption, space, name. The match is exact, so both parts are needed.
    auto script = whenSearchShowsChoose(QStringLiteral("Воля Wil"));
    QCOMPARE(named<QAction>(QStringLiteral("hotKeyFindScale"))->shortcut(), QKeySequence(Qt::Key_F3));
    // The shortcut is checked as a property and the action triggered directly, so the test does
    // not depend on keyboard focus.
    named<QAction>(QStringLiteral("hotKeyFindScale"))->trigger();
    QVERIFY(script->verifyShown());
    QCOMPARE(grid()->currentIndex().row(), 2);

    // The page's own button runs the same search.
    auto again = whenSearchShowsChoose(QStringLiteral(" S"));
    // Scale S is listed with nothing before the space, hence the leading blank in " S". The grid
    // must go back from row 2 to row 0, which proves that this second search moved it.
    named<QAction>(QStringLiteral("AdvToolBarButton24"))->trigger();
    QVERIFY(again->verifyShown());
    QCOMPARE(grid()->currentIndex().row(), 0);
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());
}

// The steps build on each other: Нов is added, Anx becomes Anx2, Wil is opened and cancelled, then
// Anx2 is deleted. Moving a step changes the names and rows expected by the later ones.
void TestScaleWindows::pageButtonsReachTheCommands()
{
    showScalesPage();

    // "Добавить" under the focused motivation; the grid stays on its row.
    grid()->setCurrentIndex(grid()->model()->index(1, 2));
    auto add = ModalDialogScript::expect<TfrmEditScale>(QStringLiteral("frmEditScale"), [](TfrmEditScale *d) {
        QVERIFY(child<QLineEdit>(d, QStringLiteral("edtName"))->text().isEmpty());
        child<QLineEdit>(d, QStringLiteral("edtName"))->setText(QStringLiteral("Нов"));
        child<QPushButton>(d, QStringLiteral("btnOk"))->click();
    });
    named<QAction>(QStringLiteral("AdvToolBarButton16"))->trigger();
    QVERIFY(add->verifyShown());
    QCOMPARE(names(), strings({"S", "Anx", "Wil", "Нов"}));
    QCOMPARE(grid()->currentIndex().row(), 1);

    // "Править" and a double-click open the current row's scale.
    auto edit = ModalDialogScript::expect<TfrmEditScale>(QStringLiteral("frmEditScale"), [](TfrmEditScale *d) {
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edtName"))->text(), QStringLiteral("Anx"));
        child<QLineEdit>(d, QStringLiteral("edtName"))->setText(QStringLiteral("Anx2"));
        child<QPushButton>(d, QStringLiteral("btnOk"))->click();
    });
    named<QAction>(QStringLiteral("AdvToolBarButton10"))->trigger();
    QVERIFY(edit->verifyShown());
    QCOMPARE(names(), strings({"S", "Anx2", "Wil", "Нов"}));
    QCOMPARE(grid()->currentIndex().row(), 1);

    auto dbl = ModalDialogScript::expect<TfrmEditScale>(QStringLiteral("frmEditScale"), [](TfrmEditScale *d) {
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edtName"))->text(), QStringLiteral("Wil"));
        child<QPushButton>(d, QStringLiteral("BitBtn1"))->click();
    });
    const QModelIndex wil = grid()->model()->index(2, 3);
    // The row must be scrolled into view first, or its rectangle could lie outside the viewport
    // and the click would miss it.
    grid()->scrollTo(wil);
    const QPoint at = grid()->visualRect(wil).center();
    // An item view accepts a double-click only on the index pressed before it, so a single click
    // goes first. visualRect() is in viewport coordinates, hence the viewport as target.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(dbl->verifyShown());

    // "Удалить" of a used scale: the question, then the usage list.
    grid()->setCurrentIndex(grid()->model()->index(1, 2));
    auto remove = ModalDialogScript::expect<TfrmConfirmScaleDelete>(
        QStringLiteral("frmConfirmScaleDelete"), [](TfrmConfirmScaleDelete *d) {
            QCOMPARE(child<QPlainTextEdit>(d, QStringLiteral("Memo1"))->toPlainText(),
                     QStringLiteral("1. M1 T10 G100 T10 Q second\n"));
            child<QPushButton>(d, QStringLiteral("btnDelete"))->click();
        });
    named<QAction>(QStringLiteral("AdvToolBarButton18"))->trigger();
    QVERIFY(remove->verifyShown());
    // Just one question is recorded in the whole test. It quotes the caption, which the rename to
    // Anx2 left as it was.
    QCOMPARE(prompts().ofKind(QStringLiteral("confirm")),
             QStringList{QStringLiteral("confirm|Подтверждение|Вы действительно хотите удалить шкалу \"Тревога\"?")});
    QCOMPARE(names(), strings({"S", "Wil", "Нов"}));
    // Row 1 now holds Wil, which moved up into the place of the deleted scale.
    QCOMPARE(grid()->currentIndex().row(), 1);
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());
}

// The class is defined in a .cpp file, so its moc output has to be included here, below the full
// definition.
KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestScaleWindows)
#include "tst_scalewindows.moc"
