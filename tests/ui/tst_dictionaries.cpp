/*
 * Plays the author's keys, cursor moves and toolbar commands on the two dictionary grids and
 * compares the rows in the file, the rows in the table model and the questions asked. Each test
 * and each data row gets a new main window over two rows per table, so nothing carries over. A
 * test first puts the cursor on a known row with focusRow; a toolbar command then adds a row and
 * leaves the focus in its cell editor, where the typing goes. The file is read directly, not
 * through the model, so an edit still pending does not show there, and many tests close the window
 * and read again to catch a late write.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/publish/frmdoexport.h"

#include "core/store/contentdatabase.h"
#include "keyboardtyping.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolBox>
#include <QtTest>

// The two dictionary pages of the main window as the author uses them: the grid's keys, the
// toolbar's "Добавить" and "Удалить", and what reaches the file.
class TestDictionaries : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    // Qt runs init and cleanup around every data row, not just once for each test function.
    void init();
    void cleanup();

    void deletingKeyDeletesTheRowAfterAsking_data();
    void deletingKeyDeletesTheRowAfterAsking();
    void noKeyBlanksAStoredField_data();
    void noKeyBlanksAStoredField();
    void untouchedNewRowIsDiscarded_data();
    void untouchedNewRowIsDiscarded();
    void typedNewRowIsStoredWhenTheCursorLeaves();
    void typedRowShowsWhatIsStored_data();
    void typedRowShowsWhatIsStored();
    void typedRowIsStoredBeforeAToolbarCommand_data();
    void typedRowIsStoredBeforeAToolbarCommand();
    void deleteButtonStillDeletesAtOnce();
    void undoAndRedoKeysInTheGridTakeBackARow();

private:
    // Travels through the test data as int and is cast back with Page(page), which spares
    // registering a private enum as a metatype.
    enum Page { Functions, QuestionTypes };

    // The row numbers are the order of the entries in lbDicts: functions first, question types
    // second.
    void open(Page page) { named<QListWidget>("lbDicts")->setCurrentRow(page == Functions ? 0 : 1); }
    QTableView *grid(Page page) { return named<QTableView>(page == Functions ? "dbgFuncEditor" : "dbgQuestionTypes"); }
    // Also holds rows that are not in the file yet: after "Добавить" its rowCount is 3 while
    // stored still gives two rows.
    QSqlTableModel *table(Page page)
    {
        return page == Functions ? window().workspace().tblFuncEditor() : window().workspace().tblQuestionTypes();
    }
    // The rows of the page's table in the file, as "code|text" in key order.
    QStringList stored(Page page)
    {
        // Sorted by code, so the expected lists put avg before sum although init inserts sum
        // first. A field without a value reads as NULL, as in "min|NULL".
        return TestFolder::rows(folder().databasePath(), page == Functions
                                    ? "select vcFunctionName, vcFunctionCaption from functions order by 1"
                                    : "select vcType, vcDescr from questiontypes order by 1");
    }
    // What the grid shows, row by row, as "code|text" (sorted, as `stored` is), and the marks
    // of its row headers ("*" for a row not yet stored, "!" for one whose deletion is pending).
    QStringList shown(Page page);
    QStringList rowMarks(Page page);
    // The grid of the page with the first text cell of the row holding `code` current, as a click
    // on it makes it.
    QTableView *focusRow(Page page, const QString &code);
    // Closes the window (it posts what the grids still hold) and gives the page's stored rows.
    QStringList storedAfterClosing(Page page)
    {
        // The grids and models are gone after this, so a test may call it only as its last look at
        // the page. cleanup closes once more, so closeMainWindow has to put up with a second call.
        closeMainWindow();
        return stored(page);
    }
};

// Lets the key and its modifiers be kept in data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

void TestDictionaries::init()
{
    // The literals join into one string, hence the semicolon that ends each statement but the
    // last.
    makeMainWindow("insert into functions (vcFunctionName, vcFunctionCaption) values ('sum', 'Сумма');"
                   "insert into functions (vcFunctionName, vcFunctionCaption) values ('avg', 'Среднее');"
                   "insert into questiontypes (vcType, vcDescr) values ('enum', 'Один из');"
                   "insert into questiontypes (vcType, vcDescr) values ('text', 'Текст')");
    watch(window().workspace().tblFuncEditor());
    watch(window().workspace().tblQuestionTypes());
    QVERIFY(showMainWindow());
    switchTo(TfrmMain::PanelDictionaries);
    // The starting point for the counts in the tests: 3 after adding a row, 1 after deleting one.
    QCOMPARE(table(Functions)->rowCount(), 2);
    QCOMPARE(table(QuestionTypes)->rowCount(), 2);
}

void TestDictionaries::cleanup()
{
    closeMainWindow();
}

// Gives nullptr when the code is not in the table, so callers check the result before they send
// keys; otherwise the keys would reach whatever had the focus before.
QTableView *TestDictionaries::focusRow(Page page, const QString &code)
{
    open(page);
    QTableView *view = grid(page);
    QSqlTableModel *model = table(page);
    const int codeColumn = page == Functions ? model->fieldIndex("vcFunctionName") : model->fieldIndex("vcType");
    // Searches the code column from row 0 down and stops at the first exact match. In an empty
    // table the start index is invalid and nothing is found.
    const QModelIndexList found = model->match(model->index(0, codeColumn), Qt::EditRole, code, 1, Qt::MatchExactly);
    if (found.size() != 1)
        return nullptr;
    // The grid itself gets the focus and no cell editor is opened, so a key sent next arrives as a
    // command to the grid and not as typing in a cell.
    view->setFocus();
    view->setCurrentIndex(found.first());
    return view;
}

void TestDictionaries::deletingKeyDeletesTheRowAfterAsking_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("functions, Delete") << int(Functions) << Qt::KeyboardModifiers() << "sum"
                                       << QStringList{"avg|Среднее"};
    QTest::newRow("functions, Ctrl+Delete") << int(Functions) << Qt::KeyboardModifiers(Qt::ControlModifier) << "avg"
                                            << QStringList{"sum|Сумма"};
    QTest::newRow("question types, Delete") << int(QuestionTypes) << Qt::KeyboardModifiers() << "enum"
                                            << QStringList{"text|Текст"};
    QTest::newRow("question types, Ctrl+Delete") << int(QuestionTypes) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                 << "text" << QStringList{"enum|Один из"};
}

// No answer is queued in confirmations, yet the row is expected to go: the test relies on the
// prompts saying Yes when nothing else was set.
void TestDictionaries::deletingKeyDeletesTheRowAfterAsking()
{
    QFETCH(int, page);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, code);
    QFETCH(QStringList, left);
    const Page p = Page(page);
    QTableView *view = focusRow(p, code);
    QVERIFY(view);
    // The key as the desktop delivers it, with its control character.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Delete, QString(QChar(0x7f)), modifiers);
    QCOMPARE(prompts().asked, QStringList{"confirm|Подтверждение|Удалить запись?"});
    // The row has to leave the file at once, while the window is still open; the check after
    // closing then shows that nothing puts it back.
    QCOMPARE(stored(p), left);
    QCOMPARE(table(p)->rowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), view);  // no cell editor was opened
    QCOMPARE(storedAfterClosing(p), left);
}

// Deletes sum, takes that back and repeats it, with the file checked after each key. Undo and redo
// must therefore write to the file as well as refresh the grid.
void TestDictionaries::undoAndRedoKeysInTheGridTakeBackARow()
{
    QTableView *view = focusRow(Functions, "sum");
    QVERIFY(view);
    prompts().confirmations << true;
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    QCOMPARE(stored(Functions), QStringList{"avg|Среднее"});
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stored(Functions), (QStringList{"avg|Среднее", "sum|Сумма"}));
    QCOMPARE(table(Functions)->rowCount(), 2);  // the grid shows the row again
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(stored(Functions), QStringList{"avg|Среднее"});
    QCOMPARE(table(Functions)->rowCount(), 1);
    // A command that failed would leave a commandError entry even where the rows happen to look
    // right.
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

// Covers both deleting keys and both uses of Backspace; none of them may empty a field without the
// author having opened a cell editor.
void TestDictionaries::noKeyBlanksAStoredField_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    // A deleting key is answered No; other keys ask nothing.
    QTest::addColumn<QStringList>("asked");
    const QStringList question{"confirm|Подтверждение|Удалить запись?"};
    QTest::newRow("Delete, answered No") << int(Functions) << Qt::Key_Delete << Qt::KeyboardModifiers()
                                         << QString(QChar(0x7f)) << question;
    QTest::newRow("Ctrl+Delete, answered No") << int(QuestionTypes) << Qt::Key_Delete
                                              << Qt::KeyboardModifiers(Qt::ControlModifier) << QString(QChar(0x7f))
                                              << question;
    QTest::newRow("Backspace") << int(Functions) << Qt::Key_Backspace << Qt::KeyboardModifiers()
                               << QString(QChar(0x08)) << QStringList();
    QTest::newRow("Backspace, question types") << int(QuestionTypes) << Qt::Key_Backspace << Qt::KeyboardModifiers()
                                               << QString(QChar(0x08)) << QStringList();
    QTest::newRow("Ctrl+Backspace") << int(Functions) << Qt::Key_Backspace
                                    << Qt::KeyboardModifiers(Qt::ControlModifier) << QString(QChar(0x08))
                                    << QStringList();
}

// Looking at the file right after the key would not be enough, because a blanked cell could still
// wait in the model. The cursor is therefore moved off the row, and the window closed, before the
// rows are compared.
void TestDictionaries::noKeyBlanksAStoredField()
{
    QFETCH(int, page);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QStringList, asked);
    const Page p = Page(page);
    const QStringList before = stored(p);
    // The part before the bar: "avg|Среднее" gives avg, and for question types the first row gives
    // enum.
    const QString code = before.first().section('|', 0, 0);
    QTableView *view = focusRow(p, code);
    QVERIFY(view);
    // Queued for every row of the data; where Backspace asks nothing, the answer is simply left
    // over.
    prompts().confirmations << false;
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, text, modifiers);
    QCOMPARE(prompts().asked, asked);
    // Leaving the row stores whatever the row holds by then.
    view->setCurrentIndex(table(p)->index(view->currentIndex().row() == 0 ? 1 : 0, view->currentIndex().column()));
    // If the key had emptied the field, leaving the row would have carried the blank into the
    // file, and this comparison would show it.
    QCOMPARE(stored(p), before);
    QCOMPARE(storedAfterClosing(p), before);
}

// Each row names one way of walking away from a new row in which nothing was typed.
void TestDictionaries::untouchedNewRowIsDiscarded_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("then");
    // Rows the grid shows afterwards (a second new row counts).
    QTest::addColumn<int>("rows");
    // Three because the first new row is dropped and the second one is there: two stored rows and
    // one new. The other ways leave only the stored two.
    QTest::newRow("Добавить again") << int(Functions) << "add" << 3;
    QTest::newRow("Удалить") << int(Functions) << "delete" << 2;
    QTest::newRow("Удалить, question types") << int(QuestionTypes) << "delete" << 2;
    QTest::newRow("cursor to another row") << int(Functions) << "cursor" << 2;
    QTest::newRow("cursor to another row, question types") << int(QuestionTypes) << "cursor" << 2;
    QTest::newRow("other dictionary") << int(Functions) << "other dictionary" << 2;
    QTest::newRow("other mode") << int(QuestionTypes) << "other mode" << 2;
    // The count is not used here: closing takes the model away, and that branch returns before
    // rows is compared.
    QTest::newRow("window closes") << int(Functions) << "close" << -1;
}

// Discarding has to be silent in all cases: the file stays as it was and no question is asked, not
// even for "Удалить".
void TestDictionaries::untouchedNewRowIsDiscarded()
{
    QFETCH(int, page);
    QFETCH(QString, then);
    QFETCH(int, rows);
    const Page p = Page(page);
    const QStringList before = stored(p);
    QVERIFY(focusRow(p, before.last().section('|', 0, 0)));
    // AdvToolBarButton15 and 20 add and delete functions; 21 and 22 do the same for question
    // types.
    QAction *add = named<QAction>(p == Functions ? "AdvToolBarButton15" : "AdvToolBarButton21");
    QAction *remove = named<QAction>(p == Functions ? "AdvToolBarButton20" : "AdvToolBarButton22");
    add->trigger();
    QCOMPARE(table(p)->rowCount(), 3);
    // The new row's cell editor is open, with nothing typed.
    QVERIFY(grid(p)->viewport()->isAncestorOf(QApplication::focusWidget()));

    if (then == "add") {
        add->trigger();
    } else if (then == "delete") {
        remove->trigger();
    } else if (then == "cursor") {
        // Goes to row 0, or to row 1 if the new row is itself row 0, so the cursor surely changes
        // rows wherever the new row was put.
        const QModelIndex at = grid(p)->currentIndex();
        grid(p)->setCurrentIndex(table(p)->index(at.row() == 0 ? 1 : 0, at.column()));
    } else if (then == "other dictionary") {
        open(p == Functions ? QuestionTypes : Functions);
    } else if (then == "other mode") {
        switchTo(TfrmMain::PanelScheme);
    } else {
        // Returns early because the table and grid used below no longer exist once the window is
        // closed.
        QCOMPARE(storedAfterClosing(p), before);
        QVERIFY(prompts().asked.isEmpty());
        return;
    }
    QCOMPARE(table(p)->rowCount(), rows);
    QCOMPARE(stored(p), before);
    QVERIFY(prompts().asked.isEmpty());
    QCOMPARE(storedAfterClosing(p), before);
}

void TestDictionaries::typedNewRowIsStoredWhenTheCursorLeaves()
{
    QTableView *view = focusRow(Functions, "avg");
    QVERIFY(view);
    named<QAction>("AdvToolBarButton15")->trigger();
    // The editor is found through the focus: "Добавить" must have opened one in the new row, or
    // the cast gives null and the test stops here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "min");
    // Taken before the cursor moves, since the target depends on where the new row stands.
    const int newRow = view->currentIndex().row();
    view->setCurrentIndex(table(Functions)->index(newRow == 0 ? 1 : 0, view->currentIndex().column()));
    // Only the code was typed, so the caption is stored as NULL and not as an empty text.
    QCOMPARE(stored(Functions), (QStringList{"avg|Среднее", "min|NULL", "sum|Сумма"}));
    QVERIFY(prompts().asked.isEmpty());

    // A typed new row that "Удалить" takes back never reaches the file, and nobody is asked.
    named<QAction>("AdvToolBarButton15")->trigger();
    // Fetched again because the earlier editor belonged to a cell that has since been left.
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "max");
    named<QAction>("AdvToolBarButton20")->trigger();
    // avg, min and sum remain; max is gone from the grid although its editor still held typed text
    // when the button was pressed.
    QCOMPARE(table(Functions)->rowCount(), 3);
    QVERIFY(prompts().asked.isEmpty());
    QCOMPARE(storedAfterClosing(Functions), (QStringList{"avg|Среднее", "min|NULL", "sum|Сумма"}));
}

QStringList TestDictionaries::shown(Page page)
{
    QSqlTableModel *model = table(page);
    const int code = model->fieldIndex(page == Functions ? "vcFunctionName" : "vcType");
    const int text = model->fieldIndex(page == Functions ? "vcFunctionCaption" : "vcDescr");
    // Gives a list that matches no expected rows, so a hidden column fails the comparison instead
    // of passing on data the author cannot see.
    if (grid(page)->isColumnHidden(code) || grid(page)->isColumnHidden(text))
        return {"hidden column"};
    QStringList rows;
    // Reads the display role, the text a cell presents, so a value that reached the file but not
    // the grid's model shows up as a difference.
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, code).data().toString() + '|' + model->index(row, text).data().toString();
    rows.sort();
    return rows;
}

QStringList TestDictionaries::rowMarks(Page page)
{
    // Taken from the grid and not from table(), so the marks are those the row headers are given.
    QAbstractItemModel *model = grid(page)->model();
    QStringList marks;
    for (int row = 0; row < model->rowCount(); ++row)
        marks << model->headerData(row, Qt::Vertical).toString();
    return marks;
}

// The code in "above" is the row that is current when the new one is added, so adding is tried
// from different places in the table.
void TestDictionaries::typedRowShowsWhatIsStored_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("above");
    QTest::addColumn<Qt::Key>("finish");
    QTest::newRow("functions, Enter") << int(Functions) << "avg" << Qt::Key_Return;
    QTest::newRow("functions, Enter on the first row") << int(Functions) << "sum" << Qt::Key_Enter;
    QTest::newRow("functions, Down") << int(Functions) << "avg" << Qt::Key_Down;
    QTest::newRow("question types, Enter") << int(QuestionTypes) << "text" << Qt::Key_Return;
    // Tab out of the row's last cell goes on to the next row.
    QTest::newRow("question types, Tab") << int(QuestionTypes) << "enum" << Qt::Key_Tab;
}

// The author adds a row, types its code, Tab, its text and a key that ends the row: the row is
// stored, the grid shows it as stored at once, and a second row typed the same way is a second
// row.
void TestDictionaries::typedRowShowsWhatIsStored()
{
    QFETCH(int, page);
    QFETCH(QString, above);
    QFETCH(Qt::Key, finish);
    const Page p = Page(page);
    const QStringList before = stored(p);
    QVERIFY(focusRow(p, above));
    QAction *add = named<QAction>(p == Functions ? "AdvToolBarButton15" : "AdvToolBarButton21");
    // Reports failure through its result because QVERIFY returns without a value and cannot stand
    // in a lambda that gives a bool. The callers wrap it in QVERIFY instead.
    auto typeRow = [&](const QString &code, const QString &text) {
        add->trigger();
        QWidget *editor = QApplication::focusWidget();
        if (!qobject_cast<QLineEdit *>(editor))
            return false;
        QTest::keyClicks(editor, code);
        QTest::keyClick(editor, Qt::Key_Tab);
        // Tab closes the code's editor and has to open one in the next cell; the old pointer must
        // not be used for the text.
        editor = QApplication::focusWidget();
        if (!qobject_cast<QLineEdit *>(editor))
            return false;
        typeText(editor, text);
        QTest::keyClick(editor, finish);
        // The grid takes an Enter in a cell editor after the editor has seen it.
        QCoreApplication::processEvents();
        return true;
    };
    QVERIFY(typeRow("min", "Минимум"));
    QStringList expected = before;
    expected << "min|Минимум";
    // Sorted again after each addition to match the key order of stored: avg, sum and the new min
    // become avg, min, sum.
    expected.sort();
    QCOMPARE(stored(p), expected);
    QCOMPARE(shown(p), expected);
    // No mark may remain: "*" would mean that the row still counts as unsaved, "!" that it is
    // waiting to be deleted.
    QVERIFY(!rowMarks(p).contains("!") && !rowMarks(p).contains("*"));

    // The second row must be added to the first and not overwrite it: for functions the codes are
    // then avg, max, min, sum.
    QVERIFY(typeRow("max", "Максимум"));
    expected << "max|Максимум";
    expected.sort();
    QCOMPARE(stored(p), expected);
    QCOMPARE(shown(p), expected);
    QVERIFY(!rowMarks(p).contains("!") && !rowMarks(p).contains("*"));
    QVERIFY(prompts().ofKind("commandError").isEmpty());
    QCOMPARE(storedAfterClosing(p), expected);
}

void TestDictionaries::typedRowIsStoredBeforeAToolbarCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("export") << "AdvToolBarButton6";
    QTest::newRow("check") << "btnCheck";
}

// Typing alone writes nothing, which the first comparison establishes; the new row found in the
// file afterwards can then only be due to the command.
void TestDictionaries::typedRowIsStoredBeforeAToolbarCommand()
{
    // The cell editor is still open when the button is pressed: the command reads the row typed.
    QFETCH(QString, command);
    QVERIFY(focusRow(Functions, "avg"));
    named<QAction>("AdvToolBarButton15")->trigger();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "min");
    QCOMPARE(stored(Functions), (QStringList{"avg|Среднее", "sum|Сумма"}));
    // Stays null for the check command, which has no window scripted here. For the export it must
    // be set before the action is triggered, as it rejects the window that the command opens.
    std::unique_ptr<ModalDialogScript> exportDialog;
    if (command == "AdvToolBarButton6")
        exportDialog = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"),
                                                               [](TfrmDoExport *shown) { shown->reject(); });
    named<QAction>(command)->trigger();
    if (exportDialog)
        QVERIFY(exportDialog->verifyShown());
    QCOMPARE(stored(Functions), (QStringList{"avg|Среднее", "min|NULL", "sum|Сумма"}));
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

// Unlike the Delete key, the toolbar button asks nothing.
void TestDictionaries::deleteButtonStillDeletesAtOnce()
{
    QVERIFY(focusRow(QuestionTypes, "text"));
    named<QAction>("AdvToolBarButton22")->trigger();
    QVERIFY(prompts().asked.isEmpty());
    QCOMPARE(stored(QuestionTypes), QStringList{"enum|Один из"});
    // The test does not set the cursor again: after the first deletion the button has to work on
    // the row that is left.
    named<QAction>("AdvToolBarButton22")->trigger();
    named<QAction>("AdvToolBarButton22")->trigger();  // empty table: nothing happens
    // Both the file and the model have to be empty, so no blank row may be left in the grid after
    // the last deletion.
    QCOMPARE(stored(QuestionTypes), QStringList());
    QCOMPARE(table(QuestionTypes)->rowCount(), 0);
    QVERIFY(prompts().asked.isEmpty());
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestDictionaries)

#include "tst_dictionaries.moc"
