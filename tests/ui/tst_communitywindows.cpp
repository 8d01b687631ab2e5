/*
 * Drives the window that links a group or a question to another item or to a community identifier:
 * on its own over a CommunityTreeState, through the selector functions, and from the group page of
 * the main window. The state is filled first and the window then works on that same object, so a
 * test can read filter and focus from either side. The tests share one database filled once, while
 * init and cleanup bind and release the single connection; the last test moves it to the editor's
 * database. Modal showings need their script set up before the call that opens them.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/communities/frmcommunitytree.h"

#include "core/communities/communitytreeselection.h"
#include "core/communities/communitytreestate.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBox>
#include <QTreeView>
#include <QtTest>

namespace {

// Groups 1 and 3 share identifier 3, group 4 is alone with 5 and group 2 has none. Questions 1 and
// 2 share identifier 2 but lie in different groups. The statements are parted by line breaks,
// which initTestCase() turns into ';'.
const char *const Groups =
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (1, 1, 3, 'Тревога', 'G1')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (2, 1, 0, 'Воля', 'G2')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (3, 1, 3, 'Лидерство', 'G3')\n"
    "insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) values (4, 1, 5, 'Пять', 'G4')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (1, 1, 2, 'Как дела?', '')\n"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionMale, vcQuestionFemale) values (2, 2, 2, 'Рост', '')";

// Types text the way a keyboard would, one key event per character (Cyrillic included).
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Shown texts of what the tree shows, identifiers as "text:" and items indented.
QStringList shownRows(QTreeView *tree)
{
    QStringList rows;
    const QAbstractItemModel *model = tree->model();
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex identifier = model->index(top, 0);
        // " -" marks an open identifier and " +" a closed one.
        rows << identifier.data().toString() + (tree->isExpanded(identifier) ? QStringLiteral(" -") : QStringLiteral(" +"));
        // The items come from the model, so those of a closed identifier are listed as well; the
        // mark on the identifier tells whether they can be seen.
        for (int row = 0; row < model->rowCount(identifier); ++row)
            rows << QStringLiteral("  ") + model->index(row, 0, identifier).data().toString();
    }
    return rows;
}

// Searches both levels for the whole text and takes the first hit. Without a hit the index is
// invalid, which a test can use to prove that a row is absent.
QModelIndex rowOf(QTreeView *tree, const QString &text)
{
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

}

class TestCommunityWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowShowsTheState_data();
    void windowShowsTheState();
    void keysMoveBetweenEditAndTree();
    void typingFilters();
    void selectionShowsInStatusBar();
    void linkWithoutFocusAsksAgainThenGivesTheChoice();
    void questionSelectorOpensTheQuestionTree();
    void groupPageLinksThroughTheTreeAndTheBox();

private:
    // Filled once and shared, so a test that wrote to it would change the rows the later ones
    // expect. The test that does write works on a database of its own.
    TestFolder m_folder;
};

void TestCommunityWindows::initTestCase()
{
    // TestFolder::exec() splits a script at ';', and fromUtf8 keeps the Cyrillic names intact.
    m_folder.makeDatabase(QString::fromUtf8(Groups).replace(QLatin1Char('\n'), QLatin1Char(';')));
}

// The main window binds the one connection to a database of its own, so each test binds it anew.
void TestCommunityWindows::init()
{
    ContentDatabase::openOrCreate(m_folder.databasePath());
}

void TestCommunityWindows::cleanup()
{
    ContentDatabase::close();
}

void TestCommunityWindows::windowShowsTheState_data()
{
    QTest::addColumn<bool>("questions");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("status1");
    QTest::addColumn<QString>("status2");

    // Filled for group 3 with identifier 3. The group itself, 'Лидерство', is left out, so
    // identifier 3 lists 'Тревога' alone; it is open because it is the current one, and the others
    // start closed.
    QTest::newRow("groups") << false << "frmGroupCommunityTree"
                            << QStringList{"Без общности +", "  Воля", "Идентификатор общности \"3\" -", "  Тревога",
                                           "Идентификатор общности \"5\" +", "  Пять"}
                            << "Идентификатор общности: 3" << "";
    // Filled for question 1 with identifier 2. Question 1 is left out and no question is without
    // an identifier, so one node with 'Рост' remains. The second panel names group 2, 'Воля',
    // where that question lies.
    QTest::newRow("questions") << true << "frmCommunityTree"
                               << QStringList{"Идентификатор общности \"2\" -", "  Рост"}
                               << "Идентификатор общности: 2" << "Группа вопросов: Воля";
}

void TestCommunityWindows::windowShowsTheState()
{
    QFETCH(bool, questions);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(QString, status1);
    QFETCH(QString, status2);

    // Declared before the window, which goes on using it, so that it is destroyed after the
    // window.
    CommunityTreeState state;
    if (questions)
        state.fillQuestions(ContentDatabase::connection(), 1, 2);
    else
        state.fillGroups(ContentDatabase::connection(), 3, 3);
    TfrmCommunityTree window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // One class shows both trees; its object name follows from how the state was filled.
    QCOMPARE(window.objectName(), name);
    QCOMPARE(window.windowTitle(), QStringLiteral("Идентификаторы общности"));
    QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "Edit1"));
    auto *tree = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester tester(tree->model());
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(shownRows(tree), rows);
    QCOMPARE(tree->visualRect(tree->model()->index(0, 0)).height(), 18);
    // The marked row shows selected, and is not focused.
    QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
    // Selected and current are kept apart here: the mark shows where the item is linked now, but
    // it is not yet a choice.
    QVERIFY(!tree->currentIndex().isValid());
    QCOMPARE(child<QLabel>(&window, "statusCommunity")->text(), status1);
    QCOMPARE(child<QLabel>(&window, "statusCaption")->text(), status2);
    QCOMPARE(child<QLabel>(&window, "statusCommunity")->width(), 200);
    QVERIFY(child<QLabel>(&window, "statusCaption")->width() >= 50);
    QCOMPARE(child<QPushButton>(&window, "btnLink")->text(), QStringLiteral("Связать"));
    QCOMPARE(child<QPushButton>(&window, "btnCancel")->text(), QStringLiteral("Отмена"));
}

void TestCommunityWindows::keysMoveBetweenEditAndTree()
{
    CommunityTreeState state;
    state.fillGroups(ContentDatabase::connection(), 3, 3);
    TfrmCommunityTree window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edit = child<QLineEdit>(&window, "Edit1");
    auto *tree = child<QTreeView>(&window, "vst");

    // F4 only moves the focus; it focuses no node.
    QTest::keyClick(edit, Qt::Key_F4);
    QCOMPARE(window.focusWidget(), tree);
    QVERIFY(!state.focusedNode().isValid());
    QTest::keyClick(tree, Qt::Key_F4);
    QCOMPARE(window.focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), tree);
    QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));
    QCOMPARE(tree->selectionModel()->selectedRows(), QModelIndexList{tree->model()->index(0, 0)});
    // For an identifier node the number is the identifier, here 0 for "Без общности"; for an item
    // it is the key of that item, and isCommunity tells the two apart.
    QCOMPARE(state.focusedChoice().number, 0);
    QVERIFY(state.focusedChoice().isCommunity);

    // Up leaves the tree from its first visible row only.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Идентификатор общности \"3\""));
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), tree);
    // The tree is back on its first row here, so this second Up is the one that leaves it.
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), edit);

    // With nothing visible, Down stays in the edit.
    edit->setText(QStringLiteral("нет такой"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), edit);
}

void TestCommunityWindows::typingFilters()
{
    CommunityTreeState state;
    state.fillGroups(ContentDatabase::connection(), 3, 3);
    TfrmCommunityTree window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edit = child<QLineEdit>(&window, "Edit1");
    auto *tree = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester tester(tree->model());

    // Upper case on purpose: "ПЯ" has to find 'Пять', and no other name contains it.
    type(edit, QStringLiteral("ПЯ"));
    // The text typed in the window arrives in the state object of the test, which shows that both
    // work on the same one.
    QCOMPARE(state.filterText(), QStringLiteral("ПЯ"));
    // Every identifier left is opened, the one of the filling included.
    QCOMPARE(shownRows(tree), (QStringList{"Идентификатор общности \"5\" -", "  Пять"}));
    edit->clear();
    // Clearing the filter brings the rows back but does not restore the first look: at filling
    // identifier 3 alone was open, now all three are.
    QCOMPARE(shownRows(tree), (QStringList{"Без общности -", "  Воля", "Идентификатор общности \"3\" -", "  Тревога",
                                           "Идентификатор общности \"5\" -", "  Пять"}));
}

void TestCommunityWindows::selectionShowsInStatusBar()
{
    CommunityTreeState state;
    state.fillGroups(ContentDatabase::connection(), 3, 3);
    TfrmCommunityTree window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tree = child<QTreeView>(&window, "vst");

    // This node starts closed, and a row inside a closed node has no rectangle to click on.
    // Identifier 3 needs no such step, being opened by the filling.
    tree->expand(rowOf(tree, QStringLiteral("Без общности")));
    const QModelIndex will = rowOf(tree, QStringLiteral("Воля"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(will).center());
    QCOMPARE(tree->currentIndex(), will);
    QCOMPARE(child<QLabel>(&window, "statusCommunity")->text(), QStringLiteral("Инентификатор общности: 0"));
    // The tree lists a group by vcGroupName, while the panel shows its vcGroupCaption, so 'Воля'
    // gives "G2".
    QCOMPARE(child<QLabel>(&window, "statusCaption")->text(), QStringLiteral("G2"));

    // The marked row clicked is chosen too, and says so.
    const QModelIndex trouble = rowOf(tree, QStringLiteral("Тревога"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(trouble).center());
    QCOMPARE(child<QLabel>(&window, "statusCommunity")->text(), QStringLiteral("Инентификатор общности: 3"));
    QCOMPARE(child<QLabel>(&window, "statusCaption")->text(), QStringLiteral("G1"));
}

void TestCommunityWindows::linkWithoutFocusAsksAgainThenGivesTheChoice()
{
    ScriptedPrompts prompts;
    // Held outside the first script, because it is created inside that script and has to live
    // until the second showing is over.
    std::unique_ptr<ModalDialogScript> second;
    // First showing: a filter typed and "Связать" without a focused node (the marked row does
    // not count).
    auto first = ModalDialogScript::expect<TfrmCommunityTree>(
        QStringLiteral("frmGroupCommunityTree"), [&second](TfrmCommunityTree *window) {
            // Typing a filter gives the second showing something to prove: that the state, and not
            // the window, carries the text across.
            type(child<QLineEdit>(window, "Edit1"), QStringLiteral("в"));
            // The window shows again over the same tree, with the filter as it was left; Down and
            // a double click choose.
            second = ModalDialogScript::expect<TfrmCommunityTree>(
                QStringLiteral("frmGroupCommunityTree"), [](TfrmCommunityTree *again) {
                    auto *edit = child<QLineEdit>(again, "Edit1");
                    QCOMPARE(edit->text(), QStringLiteral("в"));
                    QCOMPARE(again->focusWidget(), edit);
                    auto *tree = child<QTreeView>(again, "vst");
                    // Both 'Воля' and 'Тревога' contain "в", in either case. 'Лидерство' does too,
                    // but it is the group being linked and stays out; 'Пять' does not match, so
                    // identifier 5 is gone.
                    QCOMPARE(shownRows(tree), (QStringList{"Без общности -", "  Воля", "Идентификатор общности \"3\" -",
                                                           "  Тревога"}));
                    const QModelIndex trouble = rowOf(tree, QStringLiteral("Тревога"));
                    // A double click as the mouse makes it: a click, then the second press.
                    const QPoint at = tree->visualRect(trouble).center();
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
                });
            // Comes after the second script is in place: the click ends this showing, and the next
            // one opens before SelectGroupCommunity returns.
            child<QPushButton>(window, "btnLink")->click();
        });

    // Blocks through both showings and returns the choice made in the second.
    const CommunityChoice choice = SelectGroupCommunity(ContentDatabase::connection(), prompts, 3, 3,
                                                        TfrmCommunityTree::chooser(nullptr));
    QVERIFY(first->verifyShown());
    // second stays null if the first script never ran, so it is tested before use.
    QVERIFY(second && second->verifyShown());
    // One message in all: the missing choice is reported once, between the two showings, and the
    // double click needs no question.
    QCOMPARE(prompts.asked,
             QStringList{QStringLiteral("information|Квизмара|Выберите общий вопрос или идентификатор общности")});
    // The number is the key of the group 'Тревога', 1, and not its identifier 3, since an item was
    // chosen and not an identifier node.
    QCOMPARE(choice.number, 1);
    QVERIFY(!choice.isCommunity);
}

void TestCommunityWindows::questionSelectorOpensTheQuestionTree()
{
    ScriptedPrompts prompts;
    auto script = ModalDialogScript::expect<TfrmCommunityTree>(QStringLiteral("frmCommunityTree"), [](TfrmCommunityTree *window) {
        auto *edit = child<QLineEdit>(window, "Edit1");
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(child<QTreeView>(window, "vst")->currentIndex().data().toString(),
                 QStringLiteral("Идентификатор общности \"2\""));
        // Leaves with a row focused: Escape has to cancel even though there is something to link
        // to.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // Both rounds ask the same thing, question 1 with identifier 2, and differ in how the window
    // is left.
    const auto select = [&prompts](int questionKey, int currentCommunity) {
        return SelectQuestionCommunity(ContentDatabase::connection(), prompts, questionKey, currentCommunity,
                                       TfrmCommunityTree::chooser(nullptr));
    };
    const CommunityChoice choice = select(1, 2);
    QVERIFY(script->verifyShown());
    QVERIFY(choice.cancelled());
    QVERIFY(prompts.asked.isEmpty());

    auto linked = ModalDialogScript::expect<TfrmCommunityTree>(QStringLiteral("frmCommunityTree"), [](TfrmCommunityTree *window) {
        // Down puts the focus on the first row, the node of identifier 2. Without a focused node
        // the button would ask again, as in the test before this one.
        QTest::keyClick(child<QLineEdit>(window, "Edit1"), Qt::Key_Down);
        child<QPushButton>(window, "btnLink")->click();
    });
    const CommunityChoice identifier = select(1, 2);
    QVERIFY(linked->verifyShown());
    // The identifier node was chosen, so the number is the identifier itself.
    QCOMPARE(identifier.number, 2);
    QVERIFY(identifier.isCommunity);
}

void TestCommunityWindows::groupPageLinksThroughTheTreeAndTheBox()
{
    // Releases the shared file that init() bound, before the main window binds the same connection
    // to its own database.
    ContentDatabase::close();
    MainWindowFixture editor;
    // Gives group 200 identifier 4, so that the box has one to list and the next new one is 5. The
    // leading ';' parts the update from the last statement of the script.
    editor.makeMainWindow(QString::fromUtf8(SchemeFixture::Script) + QStringLiteral(";update groups set iCommunity = 4 where iGroupID = 200"));
    QVERIFY(editor.showMainWindow());
    editor.switchTo(TfrmMain::PanelContent);
    editor.focus(3, 110);
    QCOMPARE(editor.c().CurrentGroupID(), 110);
    auto *combo = editor.named<QComboBox>("cbGroupCommunity");
    // Read afresh at each call, because linking changes the list of the box.
    const auto items = [combo] {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // "[нет]" stands for no identifier; the 4 comes from group 200.
    QCOMPARE(items(), (QStringList{"[нет]", "4"}));
    QCOMPARE(combo->currentText(), QStringLiteral("[нет]"));
    const auto stored = [&editor] { return editor.rows(QStringLiteral("select iGroupID, iCommunity from groups order by iGroupID")); };

    // Group 100 has no identifier: both get 4 + 1, and the box lists it.
    auto script = ModalDialogScript::expect<TfrmCommunityTree>(QStringLiteral("frmGroupCommunityTree"), [](TfrmCommunityTree *window) {
        auto *tree = child<QTreeView>(window, "vst");
        QVERIFY(!rowOf(tree, QStringLiteral("2002")).isValid());
        // Making the row current counts as focusing it, so the button links at once and no message
        // is asked.
        tree->setCurrentIndex(rowOf(tree, QStringLiteral("2000")));
        child<QPushButton>(window, "btnLink")->click();
    });
    // Returns after the script has pressed its button and the window has closed, so the checks
    // below see the finished link.
    editor.named<QPushButton>("BitBtn1")->click();
    QVERIFY(script->verifyShown());
    QVERIFY(editor.prompts().asked.isEmpty());
    QCOMPARE(items(), (QStringList{"[нет]", "4", "5"}));
    QCOMPARE(combo->currentText(), QStringLiteral("5"));
    // The chosen group 100 and the current group 110 are written, while 101 and 200 stay as they
    // were.
    QCOMPARE(stored(), (QStringList{"100|5", "101|NULL", "110|5", "200|4"}));

    // A choice made by the program writes nothing; one made by the person does.
    combo->setCurrentIndex(0);
    QCOMPARE(stored(), (QStringList{"100|5", "101|NULL", "110|5", "200|4"}));
    // Puts the box back on "5", the value stored for group 110, so that one Up leads to "4" at
    // index 1. QComboBox reports a key press as activated, which setCurrentIndex does not do.
    combo->setCurrentIndex(2);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentText(), QStringLiteral("4"));
    // The box writes to the current group alone: 110 moves to 4, and its former partner 100 keeps
    // 5.
    QCOMPARE(stored(), (QStringList{"100|5", "101|NULL", "110|4", "200|4"}));

    // A refused write shows the engine's own text, and the group keeps what it had.
    Sql::run(ContentDatabase::connection(), QStringLiteral("create temp trigger refuse before update of iCommunity on "
                                                           "groups begin select raise(ABORT, 'запрещено'); end"));
    // Up goes from "4" to "[нет]", and the trigger refuses the write behind it. Being temporary,
    // the trigger belongs to the connection the editor writes through and goes when that is
    // closed.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(editor.prompts().ofKind(QStringLiteral("error")).size(), 1);
    QVERIFY(editor.prompts().ofKind(QStringLiteral("error")).first().contains(QStringLiteral("запрещено")));
    // Group 110 still has 4, so the refused change left nothing behind.
    QCOMPARE(stored(), (QStringList{"100|5", "101|NULL", "110|4", "200|4"}));
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestCommunityWindows)
#include "tst_communitywindows.moc"
