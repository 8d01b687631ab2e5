/*
 * Drives the editor's prompts and dialogs with simulated keys under Qt Test and checks what they
 * hand back. Two of the tests work through a real main window over a database in the test folder:
 * answers are queued in a ScriptedPrompts object before an action is triggered, and the questions
 * it recorded are read back as text fields parted by "|". The other tests open the real boxes
 * without a main window. Those calls block until the box closes, so a ModalDialogScript is set up
 * first, its lambda presses the keys while the box is open, and what it captured is compared after
 * the call returns.
 */
#include "keyboardtyping.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include "ui/app/frmmain.h"
#include "ui/app/frmtableimport.h"
#include "ui/questions/frmanswerlines.h"
#include "ui/scheme/frmgroupcode.h"
#include "ui/common/uiprompts.h"

#include "core/editor/tmotivationcontroller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolBox>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// The names of the controls Tab takes the focus to, one press after the other from where it is.
QStringList tabbedThrough(int presses)
{
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        // The focused control is looked up anew on each pass because the Tab before has moved the
        // focus. The control the walk starts from is not in the result unless the walk comes round
        // to it again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

}

// The small questions the editor asks while content is reused (which answer set, where to save)
// and the dialogs it shows for them, as the author meets them: chosen and cancelled by keyboard.
class TestReuseDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not just once per test function.
    void init();
    void cleanup();

    void answerSetIsChosenFromTheOffered_data();
    void answerSetIsChosenFromTheOffered();
    void choiceBoxByKeyboard_data();
    void choiceBoxByKeyboard();
    void saveBoxOffersEveryKindOfFile();
    void tableExportAsksWhereToSave_data();
    void tableExportAsksWhereToSave();

    void answerLinesByKeyboard_data();
    void answerLinesByKeyboard();
    void groupCodeByKeyboard_data();
    void groupCodeByKeyboard();
    void tableImportPreviewByKeyboard_data();
    void tableImportPreviewByKeyboard();

private:
    // Members are destroyed in reverse order of declaration, so the window, which is built on the
    // other two, has to stay the last of the three.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TfrmMain> m_w;

    // Usable only after openMainWindow, as m_w is null until then; the same goes for named.
    TMotivationController &c() { return *m_w->Controller(); }
    template <class T = QWidget>
    T *named(const QString &name) { return child<T>(m_w.get(), name); }
    // Reads the database by its path and not through the window, so a test sees what was really
    // stored.
    QStringList rows(const QByteArray &statement) { return TestFolder::rows(m_folder->databasePath(), statement); }
    void openMainWindow();
    // The group's page with a question of its question tree focused.
    void focusQuestion(int group, int question);
};

void TestReuseDialogs::init()
{
    // A new folder and new prompts for each row keep queued answers, recorded questions and
    // written files of one row out of the next. The main window is not made here because the tests
    // of single dialogs do without it.
    m_folder = std::make_unique<TestFolder>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void TestReuseDialogs::cleanup()
{
    // The window has to go while the prompts and the folder it was given still exist: the next
    // init replaces both. For a test that opened no window this does nothing.
    m_w.reset();
}

void TestReuseDialogs::openMainWindow()
{
    // The database is made before the window, which is constructed on the same folder.
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    m_w = std::make_unique<TfrmMain>(*m_prompts, m_folder->path(), m_folder->settingsStore());
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void TestReuseDialogs::focusQuestion(int group, int question)
{
    // The order matters: the content panel is shown, then the group's node takes the focus, and
    // only then is the question looked for in the question tree.
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(c().schemeTree().findFirst(SchemeNodeData::Group, group));
    const QModelIndex row = c().questionTree().findRow(RQuestionTreeRow::Question, question);
    // An invalid index would clear the tree's current row instead of choosing one, and the actions
    // triggered next would have no question to work on.
    QVERIFY(row.isValid());
    named<QTreeView>("vdtQEditor")->setCurrentIndex(row);
}

void TestReuseDialogs::answerSetIsChosenFromTheOffered_data()
{
    // What the author picks from the offered sets; nothing is a cancel.
    QTest::addColumn<std::optional<QString>>("choice");
    // Question 2000 has the answer "d" to begin with. A chosen set is added after it, giving "d",
    // "a", and a cancel leaves "d" alone.
    QTest::addColumn<QStringList>("answersAfter");
    QTest::newRow("second set") << std::optional<QString>(QStringLiteral("Шкала Б"))
                                << QStringList{QStringLiteral("d"), QStringLiteral("a")};
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList{QStringLiteral("d")};
}

void TestReuseDialogs::answerSetIsChosenFromTheOffered()
{
    QFETCH(std::optional<QString>, choice);
    QFETCH(QStringList, answersAfter);
    openMainWindow();
    // Two sets of different answers ("a" and "b"), saved under names out of order.
    const QList<std::pair<int, QString>> saved{{1000, QStringLiteral("Шкала Б")}, {1001, QStringLiteral("Шкала А")}};
    for (const auto &[question, name] : saved) {
        focusQuestion(100, question);
        // The name is queued before the action is triggered, since the action asks for it while it
        // runs.
        m_prompts->inputs.enqueue(name);
        named<QAction>("mnuQSaveAnswerSet")->trigger();
    }
    // Checked before the set is applied, so that a failure in saving is not taken for one in
    // applying.
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());

    focusQuestion(200, 2000);
    // For the cancelled row this queues an empty optional, which stands for a box closed without a
    // choice.
    m_prompts->choices.enqueue(choice);
    named<QAction>("mnuQApplyAnswerSet")->trigger();

    const QStringList asked = m_prompts->ofKind(QStringLiteral("choose"));
    // Exactly one question must have been asked; this also guards the calls of first() below
    // against an empty list.
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QStringLiteral("choose|Набор ответов|Применить набор ответов:|")),
             qPrintable(asked.first()));
    // Both sets offered, the first of the list chosen at first.
    const QStringList offered = asked.first().section(QLatin1Char('|'), 3, 3).split(QLatin1Char(';'));
    // Field 3 of the record holds the offered names parted by ";". They are compared as sets
    // because the order of the offer is left open here; the next check only ties the preselected
    // name, field 4, to whichever comes first.
    QCOMPARE(QSet<QString>(offered.begin(), offered.end()),
             (QSet<QString>{QStringLiteral("Шкала А"), QStringLiteral("Шкала Б")}));
    QCOMPARE(asked.first().section(QLatin1Char('|'), 4), offered.first());
    // Ordering by iOrder makes this a check of the answers' places as well as of their texts.
    QCOMPARE(rows("select vcMale from answers where iQuestionID = 2000 order by iOrder"), answersAfter);
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());
}

void TestReuseDialogs::choiceBoxByKeyboard_data()
{
    // Keys pressed in the box's list, and what the box gives back.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::newRow("Enter takes the first offered") << QList<int>{Qt::Key_Return}
                                                   << std::optional<QString>(QStringLiteral("Второй"));
    QTest::newRow("arrow then Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return}
                                      << std::optional<QString>(QStringLiteral("Третий"));
    QTest::newRow("Escape cancels") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << std::optional<QString>();
}

void TestReuseDialogs::choiceBoxByKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(std::optional<QString>, chosen);
    QString label, accessibleName, caption;
    bool focused = false;
    // The script must be in place before chooseItem is called, as that call does not return while
    // the box is open. Caption, label and focus are read before the keys are sent, because the
    // last key closes the box.
    const auto box = ModalDialogScript::expect<QInputDialog>(QStringLiteral("dlgChooseItem"), [&](QInputDialog *dialog) {
        caption = dialog->windowTitle();
        label = child<QLabel>(dialog, QString())->text();
        auto *list = child<QComboBox>(dialog, "cbItems");
        accessibleName = list->accessibleName();
        focused = list->hasFocus() || QApplication::focusWidget() == list;
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    // The real prompts are used here, not the scripted ones, since the box itself is what is
    // tested.
    UiPrompts prompts;
    // The last argument, 1, is the index of the item chosen at first. Return alone therefore gives
    // "Второй", and one Down before it moves on to "Третий".
    const std::optional<QString> result =
        prompts.chooseItem(QStringLiteral("Набор ответов"), QStringLiteral("Применить набор ответов:"),
                           {QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")}, 1);
    QVERIFY(box->verifyShown());
    QCOMPARE(caption, QStringLiteral("Набор ответов"));
    QCOMPARE(label, QStringLiteral("Применить набор ответов:"));
    // The list carries the label's text as its accessible name, so that a screen reader can tell
    // what is being asked.
    QCOMPARE(accessibleName, label);
    QVERIFY(focused);
    QCOMPARE(result, chosen);
}

void TestReuseDialogs::saveBoxOffersEveryKindOfFile()
{
    // A full path, so the result does not depend on the folder the box opens in. Its suffix is
    // that of the second kind while the suggested name has the first, and the typed name must come
    // back unchanged.
    const QString path = m_folder->file(QStringLiteral("picture.png"));
    QString caption;
    QStringList kinds;
    QStringList suggested;
    const auto box = ModalDialogScript::expect<QFileDialog>(QString(), [&](QFileDialog *dialog) {
        // Read before anything is typed, because the selected files follow the text of the name
        // field.
        caption = dialog->windowTitle();
        kinds = dialog->nameFilters();
        suggested = dialog->selectedFiles();
        // The name typed over the one suggested, and Enter.
        auto *name = child<QLineEdit>(dialog, "fileNameEdit");
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    UiPrompts prompts;
    const QString chosen = prompts.saveFileName(QStringLiteral("Сохранить карту переходов"),
                                                QStringLiteral("Рисунок SVG|*.svg|Рисунок PNG|*.png"),
                                                QStringLiteral("карта.svg"));
    QVERIFY(box->verifyShown());
    QCOMPARE(caption, QStringLiteral("Сохранить карту переходов"));
    // The prompt takes its kinds as one string of "name|pattern" pairs, and the box must show each
    // pair as "name (pattern)": "Рисунок SVG|*.svg" becomes "Рисунок SVG (*.svg)".
    QCOMPARE(kinds, (QStringList{QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("Рисунок PNG (*.png)")}));
    QCOMPARE(suggested.size(), 1);
    // Only the end is compared, since the box puts its own folder before the suggested name.
    QVERIFY2(suggested.first().endsWith(QStringLiteral("/карта.svg")), qPrintable(suggested.first()));
    QCOMPARE(chosen, path);
}

void TestReuseDialogs::tableExportAsksWhereToSave_data()
{
    // The name given to the save question ("" cancels) and the file that is written then.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::newRow("name without an extension") << "вопросы" << "вопросы.csv";
    QTest::newRow("cancelled") << "" << "";
}

void TestReuseDialogs::tableExportAsksWhereToSave()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    openMainWindow();
    // A cancel is queued as a null string. Otherwise the path goes in without an extension, so for
    // "вопросы" the export itself has to add ".csv".
    m_prompts->saveFiles.enqueue(answer.isEmpty() ? QString() : m_folder->file(answer));
    named<QAction>("btnTableExport")->trigger();
    QCOMPARE(m_prompts->ofKind(QStringLiteral("savefile")),
             QStringList{QStringLiteral("savefile|Экспорт в таблицу|Таблицы CSV|*.csv|")});
    const QStringList files = QDir(m_folder->path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    // The whole list is compared, so a second file, or one left behind after a cancel, fails the
    // test too.
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());
}

void TestReuseDialogs::answerLinesByKeyboard_data()
{
    // Typed into the lines (Tab parts a line's text, calculation and jump), the keys pressed
    // then, and whether the window took the lines.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Ctrl+Enter") << "Часто\tS+2\t2001" << QKeySequence(Qt::CTRL | Qt::Key_Return) << true;
    QTest::newRow("Ctrl+Enter of the keypad") << "Редко" << QKeySequence(Qt::CTRL | Qt::Key_Enter) << true;
    // The part before the first tab is empty, so the line has a calculation but no text; the
    // window must refuse it and stay open.
    QTest::newRow("Ctrl+Enter over a line without text") << "\tбез текста" << QKeySequence(Qt::CTRL | Qt::Key_Return)
                                                         << false;
    QTest::newRow("Escape") << "Часто" << QKeySequence(Qt::Key_Escape) << false;
}

void TestReuseDialogs::answerLinesByKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, taken);
    bool stillOpen = false;
    const auto window = ModalDialogScript::expect<TfrmAnswerLines>(QStringLiteral("frmAnswerLines"), [&](TfrmAnswerLines *dialog) {
        auto *lines = child<QPlainTextEdit>(dialog, "memLines");
        QCOMPARE(QApplication::focusWidget(), lines);
        typeText(lines, typed.section(QLatin1Char('\t'), 0, 0));
        // The first part is already typed, hence mid(1). Tab is pressed as a real key to show that
        // it puts a tab character into the text and does not move the focus; the comparison after
        // the loop proves it. "Редко" has no tab, so the loop does not run for it.
        for (const QString &part : typed.split(QLatin1Char('\t')).mid(1)) {
            QTest::keyClick(lines, Qt::Key_Tab);
            typeText(lines, part);
        }
        QCOMPARE(lines->toPlainText(), typed);
        QTest::keySequence(lines, keys);
        stillOpen = dialog->isVisible();
        // When the lines were refused the window is still open, and without this Escape the
        // blocking call below would never return.
        if (stillOpen)
            QTest::keyClick(lines, Qt::Key_Escape);
    });
    AnswerLinesState state;
    QCOMPARE(TfrmAnswerLines::editor(nullptr)(state), taken);
    QVERIFY(window->verifyShown());
    // Only refused lines leave the window open. The Escape row is not taken either, but its own
    // key has already closed the window.
    QCOMPARE(stillOpen, !taken && keys != QKeySequence(Qt::Key_Escape));
    // Lines that were not taken must not reach the state, so its text stays empty.
    QCOMPARE(state.text, taken ? typed : QString());
}

void TestReuseDialogs::groupCodeByKeyboard_data()
{
    // The jumps to the group, the keys pressed after typing the new code, and what the window
    // gives back.
    QTest::addColumn<QStringList>("jumps");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("rewrite");
    const QStringList jumps{
        QStringLiteral("группа 2000, вопрос «Как часто вы задерживаетесь на работе после окончания дня?»: ответ «Почти всегда»"),
        QStringLiteral("группа 2001, вопрос «Q»: ответ «a»")};
    QTest::newRow("Enter saves") << jumps << QList<int>{Qt::Key_Return} << true << true;
    // From the code field the first Tab reaches the list of jumps and the second the check box.
    // Space clears it, so rewrite comes back false, and Return on the check box still accepts the
    // window.
    QTest::newRow("Space on the choice, then Enter")
        << jumps << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return} << true << false;
    QTest::newRow("Escape") << jumps << QList<int>{Qt::Key_Escape} << false << true;
    QTest::newRow("no jumps, Enter") << QStringList() << QList<int>{Qt::Key_Return} << true << true;
}

void TestReuseDialogs::groupCodeByKeyboard()
{
    QFETCH(QStringList, jumps);
    QFETCH(QList<int>, keys);
    QFETCH(bool, taken);
    QFETCH(bool, rewrite);
    QStringList order;
    const auto window = ModalDialogScript::expect<TfrmGroupCode>(QStringLiteral("frmGroupCode"), [&](TfrmGroupCode *dialog) {
        auto *code = child<QLineEdit>(dialog, "edtGroupCode");
        QCOMPARE(QApplication::focusWidget(), code);
        auto *list = child<QListWidget>(dialog, "lstJumps");
        // Every jump readable whole, without scrolling sideways.
        for (int row = 0; row < list->count(); ++row)
            QVERIFY(list->visualItemRect(list->item(row)).right() <= list->viewport()->width());
        // Nothing but the code and one line above the buttons when no jump leads here.
        if (jumps.isEmpty())
            QVERIFY(dialog->height() <= dialog->sizeHint().height());
        // Enough presses to come full circle to the code field: five with jumps, three without,
        // when the list and the check box drop out of the Tab order.
        order = tabbedThrough(jumps.isEmpty() ? 3 : 5);
        // The walk is over, so the focus is put back explicitly and the whole text selected; the
        // typed "2500" then replaces what stands in the field instead of adding to it.
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, "2500");
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    // rewriteJumps is not set here, so the rows that leave the check box alone also test that its
    // default is true.
    GroupCodeRenameState state;
    state.oldCode = QStringLiteral("2003");
    state.jumps = jumps;
    QCOMPARE(TfrmGroupCode::editor(nullptr)(state), taken);
    QVERIFY(window->verifyShown());
    QCOMPARE(order, jumps.isEmpty() ? (QStringList{"btnOk", "btnCancel", "edtGroupCode"})
                                    : (QStringList{"lstJumps", "cbRewriteJumps", "btnOk", "btnCancel", "edtGroupCode"}));
    QCOMPARE(state.newCode, taken ? QStringLiteral("2500") : QString());
    QCOMPARE(state.rewriteJumps, rewrite);
}

void TestReuseDialogs::tableImportPreviewByKeyboard_data()
{
    // Keys pressed after the focus is taken to the import button, and whether the import goes
    // ahead.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Enter on Импортировать") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void TestReuseDialogs::tableImportPreviewByKeyboard()
{
    QFETCH(int, key);
    QFETCH(bool, taken);
    // The state is filled by hand and no such file is made: only the preview is tested, not the
    // reading of a table.
    TableImportState state;
    state.file = QStringLiteral("/tmp/вопросы.csv");
    state.rows = 3;
    TableImportState::Group replaced;
    replaced.code = QStringLiteral("2000");
    // Long on purpose: the title must not push the count columns out of sight.
    replaced.title = QStringLiteral("Отношение к работе в коллективе, к руководству и к переменам в организации труда");
    replaced.questionsBefore = 4;
    replaced.questionsAfter = 12;
    replaced.answersBefore = 40;
    replaced.answersAfter = 120;
    TableImportState::Group created;
    created.code = QStringLiteral("2500");
    created.title = QStringLiteral("Новая");
    // A group that is new has no counts from before, so those two fields keep their defaults.
    created.created = true;
    created.questionsAfter = 1;
    created.answersAfter = 2;
    state.groups = {replaced, created};
    state.targets = {{10, QStringLiteral("M1 / T10"), QStringLiteral("t10")}, {11, QStringLiteral("M1 / T11"), QStringLiteral("t11")}};
    state.targetIndex = 0;
    QStringList order;
    const auto window = ModalDialogScript::expect<TfrmTableImport>(QStringLiteral("frmTableImport"), [&](TfrmTableImport *dialog) {
        // Every column in sight, the counts after a long title included.
        auto *grid = child<QTableWidget>(dialog, "grdGroups");
        const QHeaderView *header = grid->horizontalHeader();
        const int last = grid->columnCount() - 1;
        // The left edge of the last column plus its width is where the grid's content ends; if
        // that lies within the viewport, no column needs scrolling to.
        QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last) <= grid->viewport()->width());
        // Row 0 is the replaced group, the first in state.groups. Its tooltip must hold the full
        // title, which the cell may have no room for.
        QCOMPARE(grid->item(0, 1)->toolTip(), replaced.title);
        grid->setFocus();
        // Two presses lead from the grid past the target box to the import button, where the key
        // is then pressed. The order expected below also requires Tab to leave the grid and not to
        // step through its cells.
        order = tabbedThrough(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QCOMPARE(TfrmTableImport::editor(nullptr)(state), taken);
    QVERIFY(window->verifyShown());
    QCOMPARE(order, (QStringList{"cbTarget", "btnOk"}));
}

// The test class is declared in this source file with Q_OBJECT, which is why its moc file is
// included right after.
KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestReuseDialogs)
#include "tst_reusedialogs.moc"
