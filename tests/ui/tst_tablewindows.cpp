/*
 * Runs the group code window and the table import window from the main window, or from a hand-made
 * state, and checks the database rows and the scheme tree afterwards. Each test gets a new main
 * window over the fixture's scheme, with two answers made to jump to group 2002. The dialogs are
 * modal, so each test first registers a script with ModalDialogScript and then triggers the
 * action; the script fills in and closes the dialog while the action is still running. Values
 * noted inside a script are compared after it has returned.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/app/frmtableimport.h"
#include "ui/scheme/frmgroupcode.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/interchange/answertable.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

// The windows of renaming a group's code and of importing a table, used as the author uses them:
// keys in the scheme tree, typing into the window, and what the database and the views hold then.
class TestTableWindows : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shiftF2ChangesTheCodeAndTakesTheJumpsAlong_data();
    void shiftF2ChangesTheCodeAndTakesTheJumpsAlong();
    void previewShowsWhatChangesAndAsksForATarget();
    void importFromTheExportMenuWritesAfterThePreview();
};

void TestTableWindows::init()
{
    // Answers 1 and 4 jump to "2002", the code of group 110, so renaming that group has two jumps
    // to list and rewrite.
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script) + ";update answers set vcGoto = '2002' where iAnswerID in (1, 4)");
    QVERIFY(showMainWindow());
    // Qt gives keyboard focus only within the active window, and the Shift+F2 test depends on the
    // tree having it.
    window().activateWindow();
}

void TestTableWindows::cleanup()
{
    closeMainWindow();
}

void TestTableWindows::shiftF2ChangesTheCodeAndTakesTheJumpsAlong_data()
{
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QStringList>("jumps");
    // Each entry is "iAnswerID|vcGoto", the form in which rows() returns two columns.
    QTest::newRow("taken along") << false << QStringList{"1|2102", "4|2102"};
    QTest::newRow("left") << true << QStringList{"1|2002", "4|2002"};
}

void TestTableWindows::shiftF2ChangesTheCodeAndTakesTheJumpsAlong()
{
    QFETCH(bool, untick);
    QFETCH(QStringList, jumps);
    // Level 3 of the tree holds groups and level 2 targets; the second argument is the database
    // ID. The focused node decides which group gets renamed.
    c().focusNode(node(3, 110));
    QStringList listed;
    const auto dialog = ModalDialogScript::expect<TfrmGroupCode>(QStringLiteral("frmGroupCode"), [&](TfrmGroupCode *shown) {
        auto *code = child<QLineEdit>(shown, "edtGroupCode");
        const QListWidget *list = child<QListWidget>(shown, "lstJumps");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // The old code is selected: typing replaces it.
        QCOMPARE(code->text(), QStringLiteral("2002"));
        QTest::keyClicks(code, QStringLiteral("2102"));
        if (untick) {
            auto *box = child<QCheckBox>(shown, "cbRewriteJumps");
            box->setFocus();
            // The box starts out ticked, so one press of the space bar clears it. The "taken
            // along" row leaves it alone and thereby checks that default.
            QTest::keyClick(box, Qt::Key_Space);
        }
        QTest::mouseClick(child<QPushButton>(shown, "btnOk"), Qt::LeftButton);
    });
    named<QTreeView>("vst")->setFocus();
    // Returns only after the dialog has closed, so the script above has run completely by the next
    // line.
    QTest::keyClick(named<QTreeView>("vst"), Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(dialog->verifyShown());
    QCOMPARE(listed, (QStringList{QStringLiteral("группа 2000, вопрос «Q second»: ответ «a»"),
                                  QStringLiteral("группа 2000, вопрос «Member»: ответ «member answer»")}));
    QCOMPARE(rows("select vcGroupCaption from groups where iGroupID = 110"), QStringList{"2102"});
    // With the box cleared the group is renamed all the same, but both answers keep pointing to
    // 2002.
    QCOMPARE(rows("select iAnswerID, vcGoto from answers where vcGoto <> '' order by 1"), jumps);
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());

    // One step back puts the code and the jumps back.
    QAction *undo = named<QAction>("btnUndo");
    QVERIFY(undo->isEnabled());
    // A single undo must restore both tables, so the caption and the jumps have to belong to one
    // step. In the "left" case the jumps never changed and read the same before and after.
    undo->trigger();
    QCOMPARE(rows("select vcGroupCaption from groups where iGroupID = 110"), QStringList{"2002"});
    QCOMPARE(rows("select iAnswerID, vcGoto from answers where vcGoto <> '' order by 1"),
             (QStringList{"1|2002", "4|2002"}));
}

// A table with a new group: the window lists both groups, refuses to go ahead until a target is
// chosen, and gives back the one chosen with the keyboard.
void TestTableWindows::previewShowsWhatChangesAndAsksForATarget()
{
    // Filled by hand with no file behind it: the window works from these counts and titles alone,
    // so nothing is read from the path.
    TableImportState state;
    state.file = QStringLiteral("/tmp/вопросы.csv");
    state.rows = 7;
    TableImportState::Group replaced;
    replaced.code = QStringLiteral("2000");
    replaced.title = QStringLiteral("G100");
    replaced.questionsBefore = 4;
    replaced.questionsAfter = 2;
    replaced.answersBefore = 4;
    replaced.answersAfter = 5;
    TableImportState::Group made;
    made.code = QStringLiteral("2500");
    made.title = QStringLiteral("Новая");
    made.created = true;
    made.questionsAfter = 1;
    made.answersAfter = 2;
    state.groups = {replaced, made};
    // The first field is the target's ID, while the window reports the choice as a position in
    // this list.
    state.targets = {{10, QStringLiteral("M1 / T10"), QStringLiteral("t-ten")},
                     {11, QStringLiteral("M1 / T11"), QStringLiteral("t-eleven")}};

    QStringList shown;
    bool okAtFirst = true;
    const auto dialog = ModalDialogScript::expect<TfrmTableImport>(QStringLiteral("frmTableImport"), [&](TfrmTableImport *w) {
        const QTableWidget *grid = child<QTableWidget>(w, "grdGroups");
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid->columnCount(); ++column)
                cells << grid->item(row, column)->text();
            shown << cells.join(QLatin1Char('|'));
        }
        shown << child<QLabel>(w, "lblSummary")->text();
        auto *ok = child<QPushButton>(w, "btnOk");
        // Noted before a target is picked and checked after the dialog has closed; by the time OK
        // is clicked it must have become enabled.
        okAtFirst = ok->isEnabled();
        auto *target = child<QComboBox>(w, "cbTarget");
        target->setFocus();
        // Nothing is selected at first, so the first Down selects index 0 and the second index 1,
        // "M1 / T11".
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClick(target, Qt::Key_Down);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // editor() returns a callable that shows the window over the given state, answers true when it
    // was accepted, and writes the chosen targetIndex back into that state.
    QVERIFY(TfrmTableImport::editor(&window())(state));
    QVERIFY(dialog->verifyShown());
    QVERIFY(!okAtFirst);
    QCOMPARE(state.targetIndex, 1);
    // A replaced group shows its counts as before → after (4 → 2 questions, 4 → 5 answers), a new
    // one only the resulting counts. The summary names the file without its folder.
    QCOMPARE(shown, (QStringList{QStringLiteral("2000|G100|вопросы заменяются|4 → 2|4 → 5"),
                                 QStringLiteral("2500|Новая|новая группа|1|2"),
                                 QStringLiteral("Файл вопросы.csv: строк 7, групп 2, из них новых 1. Вопросы этих групп "
                                                "будут заменены строками таблицы; другие группы не меняются.")}));
}

// "Импорт из таблицы…" on the export button's menu: the file is chosen, the preview shown, and
// after "Импортировать" the scheme tree shows the new group under the focused target.
void TestTableWindows::importFromTheExportMenuWritesAfterThePreview()
{
    const QString file = folder().file(QStringLiteral("in.csv"));
    {
        // The inner block closes the file at its end, so the contents are on disk before the
        // import opens it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header comes from AnswerTable itself, so the test follows its column names; the data
        // row still depends on the order and number of columns.
        f.write(AnswerTable::header().join(QLatin1Char(',')).toUtf8() + "\r\n2600,Из таблицы,1,,Вопрос,,Ответ,,,,\r\n");
    }
    c().focusNode(node(2, 11));
    // Queued as the answer to the file question that the import asks, so no real file dialog is
    // needed.
    prompts().openFiles << file;
    // Neither a valid index nor the -1 of an empty combo box selection, so a script that never ran
    // cannot pass for either.
    int targetShown = -2;
    const auto dialog = ModalDialogScript::expect<TfrmTableImport>(QStringLiteral("frmTableImport"), [&](TfrmTableImport *w) {
        targetShown = child<QComboBox>(w, "cbTarget")->currentIndex();
        QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QAction *import = named<QAction>("btnTableImport");
    QVERIFY(import);
    import->trigger();
    QVERIFY(dialog->verifyShown());
    QCOMPARE(targetShown, 1); // T11, the focused one, of T10, T11, T20
    QCOMPARE(rows("select iTargetID, vcGroupText from groups where vcGroupCaption = '2600'"),
             QStringList{"11|Из таблицы"});
    // The database assigns the new group's ID, so it is looked up by its code. Without such a row
    // the result is 0, and the wait below then fails.
    const int made = rows("select iGroupID from groups where vcGroupCaption = '2600'").value(0).toInt();
    // Waits because the tree may show the new group only after further events have been processed.
    QTRY_VERIFY(node(3, made).isValid());
    // The group must hang under target 11 in the tree as well, matching the iTargetID just read
    // from the database.
    QCOMPARE(c().schemeTree().nodeData(node(3, made).parent()).ID, 11);
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestTableWindows)
#include "tst_tablewindows.moc"
