/*
 * Drives the window that gives questions alike in text and answers a common identifier, over a
 * small database built anew for each test. Most tests build the window on the stack, call fill()
 * before show() and send it keys or clicks. The two that go through ShowAutoCommunities put a
 * script or a timer in place first, because that call blocks while a modal window is open. Results
 * are read from the widgets, from the questions table and from the messages that ScriptedPrompts
 * records.
 */
#include "ui/communities/frmautocommunitytree.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

// Fetched at each use rather than kept, because init() binds the connection to a new file for each
// test.
QSqlDatabase db()
{
    return ContentDatabase::connection();
}

std::unique_ptr<AutoCommunities> communities(Prompts &prompts)
{
    return std::make_unique<AutoCommunities>(db(), prompts);
}

// Reads one level of the model. Children hang under a column 0 index, so parent has to be one; in
// the main tree the question texts are in column 2.
QStringList rowsOf(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), int column = 0)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, column, parent).data().toString();
    return texts;
}

// Takes the first column of each row. NULL gets a text of its own, so that a question never given
// an identifier can be told from one holding 0.
QStringList stored(const QString &statement)
{
    QStringList values;
    QSqlQuery query = Sql::run(db(), statement);
    while (query.next())
        values << (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString());
    return values;
}

// The order is community, target, group; tests that need a single panel pick it by its place, 0 to
// 2.
QStringList panels(QWidget &window)
{
    return {child<QLabel>(&window, "statusCommunity")->text(), child<QLabel>(&window, "statusTarget")->text(),
            child<QLabel>(&window, "statusGroup")->text()};
}

// Types text the way a keyboard would, one key event per character (Cyrillic included).
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

}

class TestAutoCommunityWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsEveryQuestionModally();
    void keysMoveBetweenEditAndTreeAndStatusFollows();
    void filterShowsMatchingQuestionsExpanded();
    void buttonsLinkAndClear();
    void databaseErrorIsShownAndTheWindowStays();
    void doubleClickDoesNothing();
    void failedReadShowsTheErrorInsteadOfTheWindow();

private:
    // The database file lies in this folder, so the folder has to outlive the open connection;
    // cleanup() keeps that order.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TestAutoCommunityWindow::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase();
    // makeDatabase() closes the connection it made the file with, so it is bound again here for
    // the script below and for the window under test.
    ContentDatabase::openOrCreate(m_folder->databasePath());
    // Questions 1 and 2 differ in letter case and spacing alone, and their answers match once
    // sorted by iOrder: those of question 2 are inserted in reverse on purpose. Question 3 already
    // holds identifier 4, and question 4 has no twin and no answers. One statement stands on each
    // line, without ';'.
    Sql::runScript(db(), QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationName) values (1, 'm')\n"
        "insert into targets (iTargetID, iMotivationID, vcTargetName, vcTargetText) values (1, 1, 'Цель-1', 'Первая цель')\n"
        "insert into groups (iGroupID, iTargetID, vcGroupName, vcGroupCaption) values (10, 1, 'Имя', 'Заголовок')\n"
        "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale) values (1, 10, 0, 'Любите ли вы чай?')\n"
        "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale) values (2, 10, NULL, 'любите  ли вы ЧАЙ?')\n"
        "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale) values (3, 10, 4, 'Где вы живёте?')\n"
        "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale) values (4, 10, 0, 'Одинокий вопрос')\n"
        "insert into answers (iQuestionID, iOrder, vcMale) values (1, 1, 'да')\n"
        "insert into answers (iQuestionID, iOrder, vcMale) values (1, 2, 'нет')\n"
        "insert into answers (iQuestionID, iOrder, vcMale) values (2, 2, 'нет')\n"
        "insert into answers (iQuestionID, iOrder, vcMale) values (2, 1, 'ДА')\n"
        "insert into answers (iQuestionID, iOrder, vcMale) values (3, 1, 'в городе')"));
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void TestAutoCommunityWindow::cleanup()
{
    // The connection is closed before the folder goes, since an open file can keep a folder from
    // being removed on Windows.
    m_prompts.reset();
    ContentDatabase::close();
    m_folder.reset();
}

void TestAutoCommunityWindow::showsEveryQuestionModally()
{
    QStringList seen;
    // The script is set up before the window opens and runs while ShowAutoCommunities blocks. A
    // QCOMPARE failing in the lambda leaves the lambda alone, not the test, which is why
    // verifyShown() is asked afterwards.
    const auto window = ModalDialogScript::expect<TfrmAutoCommunityTree>(
        QStringLiteral("frmAutoCommunityTree"), [&](TfrmAutoCommunityTree *shown) {
            auto *tree = child<QTreeView>(shown, "vst");
            // Watches the model for as long as it lives and fails the test when a change breaks
            // the rules of QAbstractItemModel.
            QAbstractItemModelTester tester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(shown->windowTitle(), QStringLiteral("Автоматическое определение общностей вопросов"));
            QCOMPARE(shown->focusWidget(), child<QLineEdit>(shown, "Edit1"));
            QCOMPARE(child<QLabel>(shown, "Label1")->text(), QStringLiteral("Варианты ответов"));
            QVERIFY(!tree->isHeaderHidden());
            QVERIFY(child<QTreeView>(shown, "vst2")->isHeaderHidden());
            QCOMPARE(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Цель"));
            QCOMPARE(tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Группа"));
            QCOMPARE(tree->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Вопрос"));
            QCOMPARE(tree->header()->sectionSize(0), 190);
            QCOMPARE(tree->header()->sectionSize(1), 100);
            QVERIFY(tree->header()->stretchLastSection());
            QCOMPARE(child<QPushButton>(shown, "BitBtn3")->text(), QStringLiteral("Очистить общности"));
            QCOMPARE(child<QPushButton>(shown, "BitBtn2")->text(), QStringLiteral("Связать общие вопросы"));
            QCOMPARE(child<QLabel>(shown, "statusCommunity")->width(), 200);
            QCOMPARE(child<QLabel>(shown, "statusTarget")->width(), 250);
            // The rows are copied out while the window lives and compared after it has closed:
            // first the identifier nodes, then the questions under the first node.
            seen = rowsOf(tree->model());
            seen += rowsOf(tree->model(), tree->model()->index(0, 0), 2);
            // Ends the modal loop, so that ShowAutoCommunities returns.
            child<QPushButton>(shown, "BitBtn1")->click();
        });
    ShowAutoCommunities(nullptr, communities(*m_prompts), *m_prompts);
    QVERIFY(window->verifyShown());
    // Question 2 holds NULL and questions 1 and 4 hold 0; both values count as no community, so
    // the first node has three questions.
    QCOMPARE(seen, (QStringList{"Без общности", "Идентификатор \"4\"", "Любите ли вы чай?", "любите  ли вы ЧАЙ?",
                                "Одинокий вопрос"}));
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestAutoCommunityWindow::keysMoveBetweenEditAndTreeAndStatusFollows()
{
    TfrmAutoCommunityTree window(communities(*m_prompts), *m_prompts);
    QVERIFY(window.fill());
    window.show();
    auto *edit = child<QLineEdit>(&window, "Edit1");
    auto *tree = child<QTreeView>(&window, "vst");
    auto *answers = child<QTreeView>(&window, "vst2");
    QAbstractItemModelTester tester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(window.focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), tree);
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Без общности"));
    // An identifier node stands for no single question, so the target and group panels are empty.
    QCOMPARE(panels(window), (QStringList{"Инентификатор общности: 0", "", ""}));

    QTest::keyClick(tree, Qt::Key_Right); // opens the identifier node
    QTest::keyClick(tree, Qt::Key_Down);
    // The target reads as vcTargetName (vcTargetText), the group the other way round, as
    // vcGroupCaption (vcGroupName).
    QCOMPARE(panels(window), (QStringList{"Инентификатор общности: 0", "Цель-1 (Первая цель)", "Заголовок (Имя)"}));
    QCOMPARE(rowsOf(answers->model()), (QStringList{"да", "нет"}));
    QTest::keyClick(tree, Qt::Key_Down);
    // Sorted by iOrder: 'нет' was inserted first but has order 2, after 'ДА' with order 1.
    QCOMPARE(rowsOf(answers->model()), (QStringList{"ДА", "нет"}));

    // Up inside the tree moves on; an identifier node keeps the answers shown.
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), tree);
    QCOMPARE(panels(window), (QStringList{"Инентификатор общности: 0", "", ""}));
    QCOMPARE(rowsOf(answers->model()), (QStringList{"да", "нет"}));
    // From the first row there is nowhere further up in the tree, so the key hands the focus back
    // to the edit.
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_F4);
    QCOMPARE(window.focusWidget(), tree);
    QTest::keyClick(tree, Qt::Key_F4);
    QCOMPARE(window.focusWidget(), edit);

    // With nothing visible, Down stays in the edit.
    edit->setText(QStringLiteral("ничего такого"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), edit);
}

void TestAutoCommunityWindow::filterShowsMatchingQuestionsExpanded()
{
    TfrmAutoCommunityTree window(communities(*m_prompts), *m_prompts);
    QVERIFY(window.fill());
    window.show();
    auto *tree = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester tester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The mixed case is deliberate: "чАй" has to find both "чай" and "ЧАЙ". Question 3 does not
    // contain it, so its identifier node goes too.
    type(child<QLineEdit>(&window, "Edit1"), QStringLiteral("чАй"));
    QCOMPARE(rowsOf(tree->model()), QStringList{"Без общности"});
    QCOMPARE(rowsOf(tree->model(), tree->model()->index(0, 0), 2),
             (QStringList{"Любите ли вы чай?", "любите  ли вы ЧАЙ?"}));
    // Nobody opened this node; filtering did, so that the matches are in sight at once.
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));

    child<QLineEdit>(&window, "Edit1")->clear();
    QCOMPARE(rowsOf(tree->model()), (QStringList{"Без общности", "Идентификатор \"4\""}));
    // The node of identifier 4 was filtered out a moment ago, yet it comes back open.
    QVERIFY(tree->isExpanded(tree->model()->index(1, 0)));
}

void TestAutoCommunityWindow::buttonsLinkAndClear()
{
    TfrmAutoCommunityTree window(communities(*m_prompts), *m_prompts);
    QVERIFY(window.fill());
    window.show();
    auto *tree = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester tester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Questions 1 and 2 become a pair and get 5, one above the 4 already in use. Question 3 keeps
    // its 4, and question 4, with no twin, stays at 0.
    child<QPushButton>(&window, "BitBtn2")->click();
    QCOMPARE(stored(QStringLiteral("select iCommunity from questions order by iQuestionID")),
             (QStringList{"5", "5", "4", "0"}));
    QCOMPARE(rowsOf(tree->model()), (QStringList{"Без общности", "Идентификатор \"4\"", "Идентификатор \"5\""}));
    // After linking, the third panel shows the text of the last question followed by dots instead
    // of a group.
    QCOMPARE(panels(window).at(2), QStringLiteral("Одинокий вопрос..."));

    // The answer is queued before the click because the question is asked during it. A refusal
    // must leave the table as linking left it.
    m_prompts->confirmations.enqueue(false);
    child<QPushButton>(&window, "BitBtn3")->click();
    QCOMPARE(m_prompts->ofKind(QStringLiteral("confirm")).size(), 1);
    QCOMPARE(stored(QStringLiteral("select iCommunity from questions order by iQuestionID")),
             (QStringList{"5", "5", "4", "0"}));

    // Once confirmed, clearing reaches all four questions, the 4 that question 3 had from the
    // start included, and a single node remains.
    m_prompts->confirmations.enqueue(true);
    child<QPushButton>(&window, "BitBtn3")->click();
    QCOMPARE(stored(QStringLiteral("select iCommunity from questions order by iQuestionID")),
             (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(rowsOf(tree->model()), QStringList{"Без общности"});
    QVERIFY(m_prompts->ofKind(QStringLiteral("error")).isEmpty());

    // Linking and clearing were already stored by their own buttons, so closing reports a plain
    // rejection and has nothing left to save.
    child<QPushButton>(&window, "BitBtn1")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void TestAutoCommunityWindow::databaseErrorIsShownAndTheWindowStays()
{
    TfrmAutoCommunityTree window(communities(*m_prompts), *m_prompts);
    QVERIFY(window.fill());
    window.show();
    // Updates of questions now fail inside SQLite while reads go on working, so both buttons get
    // as far as their write and are refused there.
    Sql::run(db(), QStringLiteral("create trigger refuse before update on questions "
                                  "begin select raise(abort, 'изменение запрещено'); end"));

    child<QPushButton>(&window, "BitBtn2")->click();
    child<QPushButton>(&window, "BitBtn3")->click();

    // Each prompt is recorded as kind, title and text joined by "|". There is one error for each
    // button, with the trigger's text passed on unchanged.
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")),
             (QStringList{"error|Ошибка|изменение запрещено", "error|Ошибка|изменение запрещено"}));
    QVERIFY(window.isVisible());
    // The NULL of question 2 is the telling value: a partial link or clear would have replaced it
    // with a number.
    QCOMPARE(stored(QStringLiteral("select iCommunity from questions order by iQuestionID")),
             (QStringList{"0", "NULL", "4", "0"}));
    QCOMPARE(rowsOf(child<QTreeView>(&window, "vst")->model()), (QStringList{"Без общности", "Идентификатор \"4\""}));
}

void TestAutoCommunityWindow::doubleClickDoesNothing()
{
    TfrmAutoCommunityTree window(communities(*m_prompts), *m_prompts);
    QVERIFY(window.fill());
    window.show();
    // The rectangles taken below are of use once the window is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tree = child<QTreeView>(&window, "vst");
    const QModelIndex identifier = tree->model()->index(0, 0);
    const QPoint at = tree->visualRect(identifier).center();

    // Mouse events go to the viewport, whose coordinates visualRect() uses. The single click
    // selects the node, as a real double click would do first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);

    QVERIFY(window.isVisible());
    // QTreeView opens a node on a double click by default, so this holds only while the window
    // turns that off.
    QVERIFY(!tree->isExpanded(identifier));
    QCOMPARE(panels(window).at(0), QStringLiteral("Инентификатор общности: 0"));
}

void TestAutoCommunityWindow::failedReadShowsTheErrorInsteadOfTheWindow()
{
    // The connection stays good and the query for the answers fails, which makes the read break
    // off before there is anything to show.
    Sql::run(db(), QStringLiteral("drop table answers"));
    bool windowShown = false;
    // Closes the window, should it show after all, so that the test ends either way.
    QTimer guard;
    guard.setSingleShot(true);
    // The timer fires in the event loop of the modal window, the one place where code still runs
    // if ShowAutoCommunities blocks.
    connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            windowShown = true;
            modal->close();
        }
    });
    guard.start(2000);
    ShowAutoCommunities(nullptr, communities(*m_prompts), *m_prompts);
    QVERIFY(!windowShown);
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")).size(), 1);
    // The part after the title is the engine's own wording, so the prefix alone is compared.
    QVERIFY(m_prompts->ofKind(QStringLiteral("error")).constFirst().startsWith(QStringLiteral("error|Ошибка|")));
    // The busy counter has to be back at 0 on the failing path too.
    QCOMPARE(m_prompts->busyDepth, 0);
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestAutoCommunityWindow)
#include "tst_autocommunitywindow.moc"
