/*
 * Runs the interpretation dialog, its pickers and the target page against a small database. init
 * creates that database from Fixture and opens the shared connection, and cleanup closes it again.
 * The dialog tests first arm a ModalDialogScript and then call ExecuteInterpretationDialog, which
 * blocks while the script works the controls; the item is checked after it returns. The page tests
 * fill a query model with the interpretations of target 10, hand it to a TargetPage and drive the
 * grid, menus and toolbar, counting the page's requests with signal spies.
 */
#include "ui/scoring/frminterpretation.h"
#include "ui/scoring/memocelldelegate.h"
#include "ui/scoring/targetpage.h"
#include "ui/search/fmsearch.h"
#include "core/scoring/interpretationdialog.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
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

// Target 10 gets three rows, and the grid tests rely on each: row 0 has five lines of text, row 1
// is the only "calc" and has no text, row 2 has one short line. Scales and functions have two
// strings each, and the tests depend on which is shown: an item holds the scale name "Воля" where
// the dialog shows "Ш2", while a function is shown as "avg" and searched for as "Среднее".
const char *const Fixture =
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (10, 'Ш1', 'Тревожность');"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (20, 'Ш2', 'Воля');"
    "insert into functions (iFunctionID, vcFunctionName, vcFunctionCaption) values (1, 'sum', 'Сумма');"
    "insert into functions (iFunctionID, vcFunctionName, vcFunctionCaption) values (2, 'avg', 'Среднее');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcVisible, vcText) "
    "values (1, 10, 'text', 'Первая', 'x > 1', 'строка 1\nстрока 2\nстрока 3\nстрока 4\nстрока 5');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcFunc, vcArgs) "
    "values (2, 10, 'calc', 'v', 'sum', 'a');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcText) "
    "values (3, 10, 'text', 'Третья', 'Короткий');";

// Types text the way a keyboard would, one key event per character (Cyrillic included).
void type(QWidget *widget, const QString &text)
{
    // The event's text is what an edit inserts; the key code is just the upper-case character,
    // which matches Qt's codes for Latin letters. One event goes out per UTF-16 unit, straight to
    // the widget given.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Replaces the text through key events instead of setText, so the edit reacts as it does to a
// person. On an empty edit the Delete key changes nothing.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    type(edit, text);
}

// The names of the dialog's controls that follow the kind and are shown.
QStringList shownControls(QWidget *dialog)
{
    // Visibility is real only while the dialog is open, so this has to be called from inside its
    // script. The result is sorted, and callers sort the expected list too, so the order of the
    // controls does not matter.
    QStringList shown;
    for (const QString &name : InterpretationDialog::toggledControls()) {
        if (child<QWidget>(dialog, name)->isVisible())
            shown << name;
    }
    shown.sort();
    return shown;
}

// Row and column of a control in the dialog's grid.
QPair<int, int> cellOf(QWidget *dialog, const QString &name)
{
    // Only controls placed directly in the grid have a cell; for others the answer is {-1, -1}.
    // The spans that getItemPosition also reports are dropped, so controls sharing a corner
    // compare equal even if their widths differ.
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    const int at = grid ? grid->indexOf(child<QWidget>(dialog, name)) : -1;
    if (at < 0)
        return {-1, -1};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    return {row, column};
}

// The next widget the Tab key stops at after this one.
QWidget *nextStop(QWidget *from)
{
    // The focus chain is a ring, so the walk ends when it comes back to its start, and null then
    // means there is no other stop. A widget with a focus proxy is skipped because the focus goes
    // to the proxy, which is in the chain itself.
    for (QWidget *at = from->nextInFocusChain(); at != from; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && at->isEnabled() && !at->focusProxy())
            return at;
    }
    return nullptr;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Plays a picker: types the filter and takes the first item it leaves.
std::unique_ptr<ModalDialogScript> pickFirst(const QString &filter)
{
    // The filter is captured by value because the script runs after this function has returned.
    // Down moves from the edit into the list and Return takes the current row. The caller has to
    // keep the returned script until the picker has been shown.
    return ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [filter](TfmSearch *list) {
        auto *edit = child<QLineEdit>(list, QStringLiteral("edSearch"));
        type(edit, filter);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(child<QTreeView>(list, QStringLiteral("vst")), Qt::Key_Return);
    });
}

}

class TestInterpretationWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripPerKind_data();
    void roundTripPerKind();
    void pickersByClickAndKeyboard();
    void cancelKeepsTheDialogsValues();

    void gridColumnsAndThreeLineCells();
    void groupingExpandAndCollapse();
    void toolbarAndGridSignals();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void TestInterpretationWindows::init()
{
    // A new folder and database for each test function and each data row, so edits made by one run
    // cannot reach the next.
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(QString::fromUtf8(Fixture));
    ContentDatabase::openOrCreate(m_folder->databasePath());
}

void TestInterpretationWindows::cleanup()
{
    // The connection is closed first, so that the database file is no longer open when its folder
    // is destroyed.
    ContentDatabase::close();
    m_folder.reset();
}

void TestInterpretationWindows::roundTripPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typeOut");
    QTest::addColumn<QString>("nameOut");
    QTest::addColumn<QString>("visibleOut");
    QTest::addColumn<QString>("argsOut");
    QTest::addColumn<QString>("textOut");

    // Only the shown edits are typed into; the hidden ones keep what the item held.
    QTest::newRow("text") << 0 << "text" << "Имя" << "Условие" << "старые аргументы" << "Новый текст";
    // The old text has to come back with its "\r\n" intact. A plain text edit reports line ends as
    // a bare "\n", so merely passing the text through the hidden memo would change it.
    QTest::newRow("calc") << 1 << "calc" << "Имя" << "старое условие" << "Аргументы" << "старый\r\nтекст";
    QTest::newRow("script") << 2 << "script" << "старое имя" << "старое условие" << "старые аргументы"
                            << "Новый текст";
}

// The kind chosen lays the dialog out; what the person types in the shown edits comes back, and
// the hidden edits keep the item's values.
void TestInterpretationWindows::roundTripPerKind()
{
    QFETCH(int, kind);
    QFETCH(QString, typeOut);
    QFETCH(QString, nameOut);
    QFETCH(QString, visibleOut);
    QFETCH(QString, argsOut);
    QFETCH(QString, textOut);

    RInterpretationData item;
    item.InterpretationID = 5;
    // Written with a capital on purpose of the match: the list must still select "text", and the
    // lower-case spelling is what comes back.
    item.TypeText = QStringLiteral("Text");
    item.Name = QStringLiteral("старое имя");
    item.MarkScale = QStringLiteral("Воля");
    item.Visible = QStringLiteral("старое условие");
    item.Func = QStringLiteral("avg");
    item.Args = QStringLiteral("старые аргументы");
    item.Text = QStringLiteral("старый\r\nтекст");

    // The script must be armed before the dialog is run, because that call does not return until
    // the window closes. A failed check inside returns from the lambda alone, so the checks after
    // the call still run.
    const auto window = ModalDialogScript::expect<TfrmInterpretation>(
        QStringLiteral("frmInterpretation"), [&](TfrmInterpretation *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Редактирование интерпретации"));
            // The designed size holds unless the fonts need more room. Each dimension grows by
            // itself: a minimum hint of 560 × 250 would give 560 × 288.
            QCOMPARE(dialog->size(), QSize(530, 288).expandedTo(dialog->minimumSizeHint()));
            auto *kinds = child<QComboBox>(dialog, QStringLiteral("cbType"));
            QCOMPARE(kinds->count(), 3);
            QCOMPARE(kinds->currentText(), QStringLiteral("text"));
            // The item holds the scale's name "Воля", but the edit shows its caption. The
            // translation back is checked after the dialog closes.
            QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("edtScale"))->text(), QStringLiteral("Ш2"));
            QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("edtFunc"))->text(), QStringLiteral("avg"));
            QVERIFY(child<QLineEdit>(dialog, QStringLiteral("edtScale"))->isReadOnly());
            QVERIFY(child<QLineEdit>(dialog, QStringLiteral("edtFunc"))->isReadOnly());
            QCOMPARE(child<QLabel>(dialog, QStringLiteral("lblVisible"))->text(), QStringLiteral("Условие отображен."));
            QCOMPARE(child<QPushButton>(dialog, QStringLiteral("BitBtn1"))->text(), QStringLiteral("Отмена"));
            QCOMPARE(shownControls(dialog), sorted(InterpretationDialog::shownControls(0)));

            // Changing the kind from the keyboard lays the dialog out again.
            kinds->setFocus();
            // Starting from index 0, one Down per step: the "script" row presses twice, and the
            // "text" row not at all, so it checks the initial layout.
            for (int i = 0; i < kind; ++i)
                QTest::keyClick(kinds, Qt::Key_Down);
            QCOMPARE(kinds->currentIndex(), kind);
            QCOMPARE(shownControls(dialog), sorted(InterpretationDialog::shownControls(kind)));
            // The scale and the function share a place, as the condition and the arguments do.
            QCOMPARE(cellOf(dialog, QStringLiteral("edtScale")), cellOf(dialog, QStringLiteral("edtFunc")));
            QCOMPARE(cellOf(dialog, QStringLiteral("lblMark_scale")), cellOf(dialog, QStringLiteral("lblFunc")));
            QCOMPARE(cellOf(dialog, QStringLiteral("edtVisible")), cellOf(dialog, QStringLiteral("edtArgs")));
            QCOMPARE(cellOf(dialog, QStringLiteral("lblVisible")), cellOf(dialog, QStringLiteral("lblArgs")));

            // What is typed depends on what the chosen kind shows: name and condition for "text",
            // name and arguments for "calc", neither for "script". The values left alone are the
            // ones the data rows expect back unchanged.
            auto *name = child<QLineEdit>(dialog, QStringLiteral("edtName"));
            if (name->isVisible())
                retype(name, QStringLiteral("Имя"));
            auto *visible = child<QLineEdit>(dialog, QStringLiteral("edtVisible"));
            if (visible->isVisible()) {
                // An empty condition shows the forms the runner reads; hovering tells what each means.
                visible->clear();
                QVERIFY(visible->placeholderText().contains(QStringLiteral("шкала[мин..макс]")));
                QVERIFY(visible->toolTip().contains(QStringLiteral("$выражение=значение")));
                retype(visible, QStringLiteral("Условие"));
            }
            auto *args = child<QLineEdit>(dialog, QStringLiteral("edtArgs"));
            if (args->isVisible())
                retype(args, QStringLiteral("Аргументы"));
            auto *memo = child<QPlainTextEdit>(dialog, QStringLiteral("mText"));
            if (memo->isVisible()) {
                memo->setFocus();
                memo->selectAll();
                QTest::keyClick(memo, Qt::Key_Delete);
                type(memo, QStringLiteral("Новый текст"));
            }
            child<QPushButton>(dialog, QStringLiteral("btnOK"))->click();
        });
    QVERIFY(ExecuteInterpretationDialog(ContentDatabase::connection(), item,
                                        QStringLiteral("Редактирование интерпретации"), 1,
                                        TfrmInterpretation::editor(nullptr)));
    QVERIFY(window->verifyShown());
    QCOMPARE(item.TypeText, typeOut);
    QCOMPARE(item.Name, nameOut);
    QCOMPARE(item.Visible, visibleOut);
    QCOMPARE(item.Args, argsOut);
    QCOMPARE(item.Text, textOut);
    // No picker was opened, so both values must survive for each kind, whichever of the two edits
    // was shown. In particular the scale comes back as its name and not as the caption "Ш2" from
    // the edit.
    QCOMPARE(item.MarkScale, QStringLiteral("Воля"));
    QCOMPARE(item.Func, QStringLiteral("avg"));
}

// A click on the scale or the function opens its picker, and so do Space and F4.
void TestInterpretationWindows::pickersByClickAndKeyboard()
{
    RInterpretationData item;
    item.InterpretationID = -1;
    const auto window = ModalDialogScript::expect<TfrmInterpretation>(
        QStringLiteral("frmInterpretation"), [&](TfrmInterpretation *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Создание интерпретации"));
            auto *scale = child<QLineEdit>(dialog, QStringLiteral("edtScale"));
            QCOMPARE(scale->text(), QString());
            // The picker is a second modal window inside the first, so its script has to be ready
            // before the click, which does not return until the picker has closed. The lower-case
            // "трев" finds "Тревожность", and the edit then shows that scale's caption.
            auto picker = pickFirst(QStringLiteral("трев"));
            QTest::mouseClick(scale, Qt::LeftButton);
            QVERIFY(picker->verifyShown());
            QCOMPARE(scale->text(), QStringLiteral("Ш1"));

            // The new script is created before the assignment destroys the old one, which has
            // already done its work.
            picker = pickFirst(QStringLiteral("вол"));
            scale->setFocus();
            QTest::keyClick(scale, Qt::Key_Space);
            QVERIFY(picker->verifyShown());
            QCOMPARE(scale->text(), QStringLiteral("Ш2"));

            auto *kinds = child<QComboBox>(dialog, QStringLiteral("cbType"));
            // The kind "calc" puts the function's edit in the place of the scale's; until then it
            // is hidden and could not be clicked.
            kinds->setCurrentIndex(1);
            auto *func = child<QLineEdit>(dialog, QStringLiteral("edtFunc"));
            QVERIFY(func->isVisible());
            picker = pickFirst(QStringLiteral("сред"));
            QTest::mouseClick(func, Qt::LeftButton);
            QVERIFY(picker->verifyShown());
            QCOMPARE(func->text(), QStringLiteral("avg"));
            picker = pickFirst(QStringLiteral("сум"));
            func->setFocus();
            QTest::keyClick(func, Qt::Key_F4);
            QVERIFY(picker->verifyShown());
            QCOMPARE(func->text(), QStringLiteral("sum"));
            // Return is sent to the dialog itself and acts as OK, which the true result below
            // confirms.
            QTest::keyClick(dialog, Qt::Key_Return);
        });
    QVERIFY(ExecuteInterpretationDialog(ContentDatabase::connection(), item, QStringLiteral("Создание интерпретации"),
                                        1, TfrmInterpretation::editor(nullptr)));
    QVERIFY(window->verifyShown());
    QCOMPARE(item.TypeText, QStringLiteral("calc"));
    // The scale chosen last is kept even though the final kind is "calc", which hides it. Changing
    // the kind does not clear the other kind's field.
    QCOMPARE(item.MarkScale, QStringLiteral("Воля"));
    QCOMPARE(item.Func, QStringLiteral("sum"));
}

// Escape closes with Cancel, and the item still holds what the window showed.
void TestInterpretationWindows::cancelKeepsTheDialogsValues()
{
    RInterpretationData item;
    item.InterpretationID = 3;
    item.TypeText = QStringLiteral("script");
    item.Text = QStringLiteral("код");
    const auto window = ModalDialogScript::expect<TfrmInterpretation>(
        QStringLiteral("frmInterpretation"), [&](TfrmInterpretation *dialog) {
            QCOMPARE(shownControls(dialog), strings({"mText"}));
            auto *memo = child<QPlainTextEdit>(dialog, QStringLiteral("mText"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("код"));
            memo->setFocus();
            // Puts the cursor after the existing text, so the typed "!" gives "код!" rather than
            // "!код".
            QTest::keyClick(memo, Qt::Key_End);
            type(memo, QStringLiteral("!"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    // The result is false although the item has been changed. A caller therefore has to go by the
    // result and must not save the item merely because it differs.
    QVERIFY(!ExecuteInterpretationDialog(ContentDatabase::connection(), item, QString(), 1,
                                         TfrmInterpretation::editor(nullptr)));
    QVERIFY(window->verifyShown());
    QCOMPARE(item.Text, QStringLiteral("код!"));
    QCOMPARE(item.TypeText, QStringLiteral("script"));
}

// The grid shows four titled columns of the data set, read-only, each cell of the text as tall
// as three lines whatever the text holds.
void TestInterpretationWindows::gridColumnsAndThreeLineCells()
{
    // Declared before the page, which works with a pointer to it, so the model is destroyed after
    // the page.
    QSqlQueryModel interpretations;
    Sql::fill(interpretations, ContentDatabase::connection(),
              QStringLiteral("select * from interpretations where iTargetID = :1"), Sql::args(10));
    TargetPage page;
    page.resize(1000, 600);
    page.setInterpretations(&interpretations);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.interpretationsShown());

    auto *grid = child<QTreeView>(&page, QStringLiteral("cxGrid1"));
    QHeaderView *header = grid->header();
    QCOMPARE(grid->model()->columnCount(), 4);
    const QStringList titles = strings({"Название", "Тип", "Условие", "Текст"});
    // The columns fill the width in the proportions of 313, 76, 150 and 350.
    const int designed[] = {313, 76, 150, 350};
    // The shares add up to 889. In a viewport of 980 the first three columns get 345, 83 and 165,
    // and the text column takes the remaining 387. One pixel per column and three in the sum are
    // allowed for rounding; the last column is judged through the sum alone.
    const auto fillsTheWidth = [&] {
        const int available = grid->viewport()->width();
        int sum = 0;
        for (int i = 0; i < 4; ++i) {
            sum += header->sectionSize(i);
            if (i < 3 && qAbs(header->sectionSize(i) - available * designed[i] / 889) > 1)
                return false;
        }
        return qAbs(sum - available) <= 3;
    };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), titles.at(i));
    QVERIFY(fillsTheWidth());
    QVERIFY(header->stretchLastSection());
    // A narrower page keeps the text column in sight.
    page.resize(560, 600);
    // Retried because the new size may reach the header only after further events have been
    // handled.
    QTRY_VERIFY(fillsTheWidth());
    // The text column takes the remainder: with some 550 pixels to share, its part is about 216,
    // well above this limit.
    QVERIFY(header->sectionSize(3) > 150);
    page.resize(1000, 600);
    QTRY_VERIFY(fillsTheWidth());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("calc"));

    auto *delegate = qobject_cast<MemoCellDelegate *>(grid->itemDelegateForColumn(3));
    QVERIFY(delegate);
    QCOMPARE(delegate->lines(), 3);
    const int lineSpacing = grid->fontMetrics().lineSpacing();
    // The cell's height includes padding, so it is bounded instead of matched: at a line spacing
    // of 17 it may be 51 to 67 pixels. The five-line text is cut to that height, and the short and
    // the missing text are raised to it.
    const int fiveLines = grid->visualRect(grid->model()->index(0, 3)).height();
    const int oneLine = grid->visualRect(grid->model()->index(2, 3)).height();
    const int empty = grid->visualRect(grid->model()->index(1, 3)).height();
    QVERIFY2(fiveLines >= 3 * lineSpacing && fiveLines < 4 * lineSpacing, qPrintable(QString::number(fiveLines)));
    QCOMPARE(oneLine, fiveLines);
    QCOMPARE(empty, fiveLines);

    page.selectInterpretationRow(2);
    QCOMPARE(page.currentInterpretationRow(), 2);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    // A row of -1 means no interpretation and clears the selection.
    page.selectInterpretationRow(-1);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 0);
}

// The header's menu groups by the column clicked; the grid's menu expands and collapses the groups.
void TestInterpretationWindows::groupingExpandAndCollapse()
{
    QSqlQueryModel interpretations;
    Sql::fill(interpretations, ContentDatabase::connection(),
              QStringLiteral("select * from interpretations where iTargetID = :1"), Sql::args(10));
    TargetPage page;
    page.resize(1000, 600);
    page.setInterpretations(&interpretations);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *grid = child<QTreeView>(&page, QStringLiteral("cxGrid1"));
    page.selectInterpretationRow(2);

    QHeaderView *header = grid->header();
    // A point ten pixels inside the second title, "Тип". The menu's grouping command takes its
    // column from the point it was opened at.
    const QPoint typeTitle(header->sectionViewportPosition(1) + 10, header->height() / 2);
    emit header->customContextMenuRequested(typeTitle);
    auto *headerMenu = child<QMenu>(&page, QStringLiteral("headerMenu"));
    QTRY_VERIFY(headerMenu->isVisible());
    QAction *groupBy = child<QAction>(headerMenu, QStringLiteral("actGroupByColumn"));
    QCOMPARE(groupBy->text(), QStringLiteral("Группировать по этому столбцу"));
    QCOMPARE(child<QAction>(headerMenu, QStringLiteral("actNoGrouping"))->text(), QStringLiteral("Без группировки"));
    groupBy->trigger();
    // Triggering an action from code does not close a popup, so the menu is closed by hand before
    // the grid is examined.
    headerMenu->close();

    QAbstractItemModel *model = grid->model();
    // The top level now holds groups, ordered by their value: "calc" with one interpretation and
    // "text" with two. Code that addresses interpretations by top-level grid row no longer works
    // in this state.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Тип: calc"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Тип: text"));
    // A group's title sits in the first column and is spread over all of them, so it is not cut at
    // that column's width.
    QVERIFY(grid->isFirstColumnSpanned(0, QModelIndex()));
    QVERIFY(grid->isExpanded(model->index(1, 0)));
    // The row that was current stays current under its group.
    QCOMPARE(page.currentInterpretationRow(), 2);

    auto *gridMenu = child<QMenu>(&page, QStringLiteral("ppInterpretationsGrid"));
    QCOMPARE(gridMenu->actions().size(), 2);
    QAction *expand = gridMenu->actions().at(0);
    QAction *collapse = gridMenu->actions().at(1);
    QCOMPARE(expand->text(), QStringLiteral("Развернуть все"));
    QCOMPARE(collapse->text(), QStringLiteral("Свернуть все"));
    emit grid->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(gridMenu->isVisible());
    collapse->trigger();
    gridMenu->close();
    QVERIFY(!grid->isExpanded(model->index(0, 0)));
    QVERIFY(!grid->isExpanded(model->index(1, 0)));
    // Selecting a row of a folded group unfolds that group alone.
    page.selectInterpretationRow(1);
    QCOMPARE(page.currentInterpretationRow(), 1);
    QVERIFY(grid->isExpanded(model->index(0, 0)));
    QVERIFY(!grid->isExpanded(model->index(1, 0)));
    // Folding first makes the next step meaningful: the first group is open at this point, so
    // expanding straight away would prove nothing about it.
    collapse->trigger();
    expand->trigger();
    QVERIFY(grid->isExpanded(model->index(0, 0)));
    QVERIFY(grid->isExpanded(model->index(1, 0)));

    // A group's row is no interpretation: no current row, and a double click edits nothing.
    QSignalSpy edits(&page, &TargetPage::editRequested);
    grid->setCurrentIndex(model->index(0, 0));
    // Row -1 is the page's answer for a group, so commands working on the current interpretation
    // must allow for it.
    QCOMPARE(page.currentInterpretationRow(), -1);
    // An item view treats a double click as one only on the item pressed last, so a single click
    // goes first. Without it, an absent edit request would say little.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(0, 0)).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(0, 0)).center());
    QCOMPARE(edits.size(), 0);

    // A reload keeps the grouping.
    Sql::fill(interpretations, ContentDatabase::connection(),
              QStringLiteral("select * from interpretations where iTargetID = :1"), Sql::args(10));
    // The same model is filled again without another call to setInterpretations. The page has to
    // follow the model's own reset and rebuild the groups from it.
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(grid->isFirstColumnSpanned(1, QModelIndex()));

    // Works without the menu being open. The rows are flat again, so the first column must lose
    // its span and show names.
    child<QAction>(headerMenu, QStringLiteral("actNoGrouping"))->trigger();
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!grid->isFirstColumnSpanned(0, QModelIndex()));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Первая"));
}

// The toolbar above both tabs asks for the three commands; a double click or Enter on an
// interpretation asks for "Править"; every button is reached from the keyboard.
void TestInterpretationWindows::toolbarAndGridSignals()
{
    QSqlQueryModel interpretations;
    Sql::fill(interpretations, ContentDatabase::connection(),
              QStringLiteral("select * from interpretations where iTargetID = :1"), Sql::args(10));
    TargetPage page;
    page.resize(1000, 600);
    page.setInterpretations(&interpretations);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QSignalSpy adds(&page, &TargetPage::addRequested);
    QSignalSpy edits(&page, &TargetPage::editRequested);
    QSignalSpy deletes(&page, &TargetPage::deleteRequested);
    auto *toolBar = child<QToolBar>(&page, QStringLiteral("AdvToolBar2"));
    // The bar belongs to the page and not to a tab, which is why it stays in place when the tab
    // changes.
    QCOMPARE(toolBar->parentWidget(), &page);
    const QStringList texts = strings({"Добавить", "Править", "Удалить"});
    QCOMPARE(toolBar->actions().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QAction *action = toolBar->actions().at(i);
        QCOMPARE(action->text(), texts.at(i));
        QWidget *button = toolBar->widgetForAction(action);
        // A QToolBar creates the buttons for its actions without keyboard focus, so the page has
        // to enable it for each one, or Tab would pass them by.
        QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QCOMPARE(button->accessibleName(), texts.at(i));
    }
    // From the tabs to the grid, then along the toolbar.
    auto *tabs = child<QTabWidget>(&page, QStringLiteral("PageControl2"));
    auto *grid = child<QTreeView>(&page, QStringLiteral("cxGrid1"));
    // A QTabWidget passes its focus to the tab bar, so the walk starts from the proxy.
    QCOMPARE(nextStop(tabs->focusProxy()), grid);
    QWidget *stop = grid;
    for (QAction *action : toolBar->actions()) {
        // Each button is looked for from the previous stop, so this checks the order as well as
        // the reach: grid, "Добавить", "Править", "Удалить".
        stop = nextStop(stop);
        QCOMPARE(stop, toolBar->widgetForAction(action));
    }
    // The numbers in the names do not follow the order on the bar: 12 stands before 11. Look the
    // actions up by name or by place, but do not derive one from the other.
    QCOMPARE(toolBar->actions().at(0)->objectName(), QStringLiteral("AdvToolBarButton12"));
    QCOMPARE(toolBar->actions().at(1)->objectName(), QStringLiteral("AdvToolBarButton11"));
    QCOMPARE(toolBar->actions().at(2)->objectName(), QStringLiteral("AdvToolBarButton13"));

    QTest::mouseClick(toolBar->widgetForAction(toolBar->actions().at(0)), Qt::LeftButton);
    QCOMPARE(adds.size(), 1);
    // The same buttons serve the tab "Сравнение".
    tabs->setCurrentIndex(1);
    QVERIFY(!page.interpretationsShown());
    QVERIFY(child<QWidget>(&page, QStringLiteral("comparisonArea"))->layout());
    QCOMPARE(page.comparisonArea(), child<QWidget>(&page, QStringLiteral("comparisonArea")));
    QWidget *deleteButton = toolBar->widgetForAction(toolBar->actions().at(2));
    deleteButton->setFocus();
    QTest::keyClick(deleteButton, Qt::Key_Space);
    QCOMPARE(deletes.size(), 1);
    // The grid must be on the visible tab again, or the clicks below would have no cell to hit.
    tabs->setCurrentIndex(0);

    QCOMPARE(grid->accessibleName(), QStringLiteral("Интерпретации"));
    // A cell in the condition column, to show that a double click counts for the whole row and not
    // just for the name.
    const QModelIndex second = grid->model()->index(1, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    QCOMPARE(edits.size(), 1);
    QCOMPARE(page.currentInterpretationRow(), 1);
    grid->setFocus();
    // Return acts on the current row, which the double click above has set to 1.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(edits.size(), 2);
    QTest::mouseClick(toolBar->widgetForAction(toolBar->actions().at(1)), Qt::LeftButton);
    // The third request after the double click and the Return key. The two counts below show that
    // none of these steps also asked for adding or deleting.
    QCOMPARE(edits.size(), 3);
    QCOMPARE(adds.size(), 1);
    QCOMPARE(deletes.size(), 1);
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestInterpretationWindows)
#include "tst_interpretationwindows.moc"
