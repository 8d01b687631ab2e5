/*
 * Works the main window as an author would, over a small test database, and checks that the scheme
 * tree, the chart, the question tree, the content pages and the dictionaries stay in step. init()
 * fills the database, opens the window and shows it; tests then pick a panel with switchTo() and a
 * scheme node with focus(), and reach the controller through c(). Results are checked twice where
 * it matters: in the models and by reading the database file directly. Page edits are stored when
 * the focus or the page is left, so several tests first wait until an editor really has the focus.
 * Scripts for modal dialogs are set before the command that opens them.
 */
#include "scratchhome.h"
#include "ui/app/dictionarypage.h"
#include "ui/app/frmmain.h"
#include "ui/publish/frmdoexport.h"
#include "ui/questions/frmeditanswer.h"
#include "ui/questions/frmquestioneditor.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/scheme/orgchartview.h"
#include "ui/scheme/schemetreedelegate.h"
#include "ui/search/fmsearch.h"

#include "schemefixture.h"
#include "core/questions/questiontreemodel.h"
#include "core/editor/tmotivationcontroller.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "ftpserver.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Picks the item of that text in the picker window "Быстрый переход" once it shows: the text in
// the edit, its row focused, OK.
std::unique_ptr<ModalDialogScript> whenSearchShowsChoose(const QString &text)
{
    // The text is captured by value because the script runs later, when the caller's string may be
    // gone.
    return ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [text](TfmSearch *window) {
        window->findChild<QLineEdit *>(QStringLiteral("edSearch"))->setText(text);
        auto *list = window->findChild<QTreeView *>(QStringLiteral("vst"));
        // match() looks at the top-level rows from the first one on and stops at one hit, so the
        // size is 1 when the caption is listed and 0 when it is not. The caption must match in
        // full.
        const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                          Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->setCurrentIndex(rows.first());
        window->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

}

// The main window over a small real test: modes, pages, the scheme views kept in step, the
// scheme commands and the dictionaries.
class TestNavigation : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheTreeFocusedOnNoNode();
    void captionWithALineBreakStaysOneRow();
    void tabReachesTheNamedControlsOfEachPage_data();
    void tabReachesTheNamedControlsOfEachPage();
    void contentModeShowsThePageOfTheFocusedNode_data();
    void contentModeShowsThePageOfTheFocusedNode();
    void schemeModeBringsBackTheChart();
    void dictionariesModeOpensTheChosenDictionary();
    void f3OnlyOnTheScalesPage();
    void chartClickFocusesTheTreeNode();
    void chartDoubleClickOnGroupOpensItsPage_data();
    void chartDoubleClickOnGroupOpensItsPage();
    void rightClickOnChartSelectsAndOpensTheMenu();
    void propertiesDialogEditsAMotivation();
    void expandingMirrorsBetweenTreeAndChart();
    void schemeCommandsOnlyInSchemeMode();
    void propertiesRenamesGroupInContentMode();
    void groupPageSavesWhenAnEditorIsLeft();
    void groupPageEditsAreStoredHoweverThePageIsLeft_data();
    void groupPageEditsAreStoredHoweverThePageIsLeft();
    void groupPageFollowsARenameMadeElsewhere();
    void dictionariesShowTheirChoiceOnFirstEntry();
    void statusBarShowsACodeOnlyOnAGroupPage();
    void dictionaryButtonsAndPendingEditAtClose();
    void widerWindowWidensDictionaryColumns();
    void searchJumpsToQuestionOrGroup();
    void exportThenImportFromTheWindow();
    void publishThenReportFromTheWindow();
    void questionTreeKeysOpenTheirDialogsOverTheWindow();
    void focusedQuestionTakesTheSchemeTreeAlong();
    void groupPageSaveLeavesThePageAsTyped();
    void aSelectionMovesEachViewOnce_data();
    void aSelectionMovesEachViewOnce();

private:
    // Looks a node up by kind (1 motivation, 2 target, 3 group) and id, both passed as text.
    // value(0) gives an invalid index when there is no such node, as for a question (kind 4),
    // which the chart does not show.
    QModelIndex chartNode(int kind, int id) { return c().chart().findNodes(QString::number(kind), QString::number(id)).value(0); }
    // Rows written by another program while the editor is open: the window reads them when it is
    // next activated, as when the author comes back to it from the terminal.
    void writeBesideTheEditor(const char *script)
    {
        TestFolder::exec(folder().databasePath(), script);
        // sendEvent() delivers at once, so the window has dealt with the activation on return,
        // whether or not it was the active window before.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window(), &activate);
    }
    // Names the pages in sight, in the fixed order of this list. Comparing the result with a
    // single name therefore also proves the other five hidden. isVisible() takes the parents into
    // account, so the window itself has to be shown.
    QStringList visiblePages()
    {
        QStringList out;
        for (const char *page : {"pnlScheme", "pnlContent_motivation", "pnlContent_target", "pnlContent_group",
                                 "pnlFuncEditor", "pnlQuestionTypes"})
            if (named(page)->isVisible())
                out << page;
        return out;
    }
};

void TestNavigation::init()
{
    // The appended statement gives group 110 the exit flag and the instruction "Инстр". The
    // content page test reads both, and the search test expects the instruction as part of the
    // group's caption. The leading ";" ends the last statement of the script.
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script)
                   + ";update groups set iCanExitFlag = 1, vcGroupName = 'Инстр' where iGroupID = 110");
    // The window's scheme models, checked whatever the test does to them.
    watch(&c().schemeTree());
    watch(&c().chart());
    QVERIFY(showMainWindow());
    // A good database opens without a question, so tests that count prompts start from zero.
    QVERIFY(prompts().asked.isEmpty());
}

void TestNavigation::cleanup()
{
    // Some tests close the window themselves to see what closing stores, so this call can come
    // when there is no window left.
    closeMainWindow();
}

namespace {

// The scheme tree's delegate, asked what it would draw.
class SchemeRowProbe : public SchemeTreeDelegate
{
public:
    // initStyleOption() is protected in Qt's delegate, so a subclass is needed to call it. The
    // option then holds the text as the delegate would paint it, which may differ from the text in
    // the model.
    QString drawnText(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

}

// A caption holding a line break (an imported text) is one row of the scheme tree, as high as
// the others, with the break shown as a mark: it must not look like two nodes.
void TestNavigation::captionWithALineBreakStaysOneRow()
{
    // The update goes through the editor's own connection but past the controller, so the tree
    // learns of it when it is loaded again below.
    QSqlDatabase db = ContentDatabase::connection();
    QSqlQuery update(db);
    QVERIFY(update.exec(QStringLiteral("update groups set vcGroupText = 'Первая' || char(13, 10) || 'вторая' where iGroupID = 100")));
    c().LoadSchemeTree();
    auto *tree = named<QTreeView>("vst");
    // Looked up after the reload, since an index taken before it would no longer be valid.
    const QModelIndex broken = c().schemeTree().findFirst(3, 100);
    const QModelIndex plain = c().schemeTree().findFirst(3, 110);
    QVERIFY(broken.isValid() && plain.isValid());
    // A row inside a closed branch has an empty rectangle. Without opening the tree both heights
    // would be 0 and the comparison would pass for nothing.
    tree->expandAll();
    QCOMPARE(tree->visualRect(broken).height(), tree->visualRect(plain).height());
    // The break is two characters, CR and LF, but gives one mark with a space on each side. A
    // caption without a break is drawn unchanged.
    QCOMPARE(SchemeRowProbe().drawnText(broken), QStringLiteral("Первая \u23CE вторая"));
    QCOMPARE(SchemeRowProbe().drawnText(plain), QStringLiteral("G110"));
}

void TestNavigation::startsWithTheTreeFocusedOnNoNode()
{
    // The tree has the keyboard, but nothing is chosen until the author picks a node: "Удалить"
    // right after the start asks about nothing. An import, which loads the tree anew, does not
    // choose a node either.
    QTRY_COMPARE(QApplication::focusWidget(), named<QTreeView>("vst"));
    QVERIFY(!c().focusedNode().isValid());
    QVERIFY(!c().chartSelection().currentIndex().isValid());
    // The delete command would ask for confirmation if a node were focused; with none it returns
    // without a question.
    named<QAction>("AdvToolBarButton1")->trigger();
    QVERIFY(prompts().asked.isEmpty());
    // Announces a reset as an import would, so that the tree is loaded anew without a file being
    // read.
    c().notifier().announceReset();
    // Qt views tend to make their first row current when they receive the focus. Taking the focus
    // away and giving it back checks that the tree does not choose a node that way.
    named<QWidget>("dxChart")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), named<QWidget>("dxChart"));
    named<QWidget>("vst")->setFocus();
    QVERIFY(!c().focusedNode().isValid());
    // Keys still reach the first node from there.
    QTest::keyClick(named<QWidget>("vst"), Qt::Key_Down);
    QCOMPARE(c().focusedNode(), node(1, 1));
}

void TestNavigation::tabReachesTheNamedControlsOfEachPage_data()
{
    // `controls` names the stops whose order matters on that page. Other stops may lie between
    // them and are not compared, though they too need an accessible name.
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("scheme") << int(TfrmMain::PanelScheme) << 1 << 1 << QStringList{"vst", "dxChart"};
    QTest::newRow("scales") << int(TfrmMain::PanelContent) << 1 << 1 << QStringList{"vst", "grScales"};
    QTest::newRow("target") << int(TfrmMain::PanelContent) << 2 << 10 << QStringList{"vst", "PageControl2"};
    QTest::newRow("group") << int(TfrmMain::PanelContent) << 3 << 100
                           << QStringList{"vst", "edtGroupCaption", "edtGroupInstruction", "cbGroupCanExit",
                                          "cbGroupCommunity", "BitBtn1"};
    QTest::newRow("question") << int(TfrmMain::PanelContent) << 4 << 1000 << QStringList{"vst"};
    QTest::newRow("dictionaries") << int(TfrmMain::PanelDictionaries) << 1 << 1
                                  << QStringList{"lbDicts", "dbgFuncEditor"};
}

// The stops of the Tab key in the window (shown, enabled, taking the focus by Tab), in the order
// Tab visits them: the named controls of the page come in the order given, and every stop has a
// name that assistive technology reads out.
void TestNavigation::tabReachesTheNamedControlsOfEachPage()
{
    QFETCH(int, panel);
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QStringList, controls);
    // The node is focused before the panel is switched, so the content page shown is the one for a
    // node chosen earlier.
    focus(kind, id);
    switchTo(panel);

    QStringList stops;
    // The focus chain is a ring that also holds hidden and disabled widgets. The walk starts after
    // the window and ends when it comes round to it again.
    for (QWidget *at = window().nextInFocusChain(); at != &window(); at = at->nextInFocusChain()) {
        // Qt::TabFocus is a single bit that is also part of StrongFocus and WheelFocus, so it is
        // tested with & and not with ==.
        if (!at->isVisible() || !at->isEnabled() || !(at->focusPolicy() & Qt::TabFocus))
            continue;
        stops << at->objectName();
        if (at->focusProxy())
            continue;  // the proxy is a stop of its own
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(at);
        // The message names class, object and parent, because a control without an accessible name
        // often has no object name either.
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(QString("%1 '%2' in %3").arg(at->metaObject()->className(), at->objectName(),
                                                        at->parentWidget()->objectName())));
    }
    // From here on this local list hides the fixture's named() function. It keeps the walk's order
    // and its repeats, so a control visited twice or out of turn fails the comparison.
    QStringList named;
    for (const QString &stop : stops)
        if (controls.contains(stop))
            named << stop;
    QCOMPARE(named, controls);
}

void TestNavigation::contentModeShowsThePageOfTheFocusedNode_data()
{
    // `properties` is whether Panel3, the group's own fields, is in sight, `status` the code in
    // the status bar and `motivation` the current motivation afterwards. A question uses the
    // group's page but without those fields, and still shows a code.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("properties");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("motivation");
    QTest::newRow("motivation") << 1 << 2 << "pnlContent_motivation" << false << "" << 2;
    QTest::newRow("target") << 2 << 11 << "pnlContent_target" << false << "" << 1;
    QTest::newRow("group") << 3 << 110 << "pnlContent_group" << true << "2002" << 1;
    // -1: the question's page leaves the current motivation as it was.
    QTest::newRow("question") << 4 << 2000 << "pnlContent_group" << false << "2003" << -1;
}

void TestNavigation::contentModeShowsThePageOfTheFocusedNode()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, page);
    QFETCH(bool, properties);
    QFETCH(QString, status);
    QFETCH(int, motivation);

    switchTo(TfrmMain::PanelContent);
    // Content mode moves the scheme tree into its own navigation panel; it is the same widget that
    // scheme mode shows.
    QVERIFY(named("AdvNavBarPanel1")->isAncestorOf(named<QTreeView>("vst")));
    QVERIFY(!named("pnlScheme")->isVisible());
    // Read before the node is focused, for the row with -1, where the current motivation has to
    // stay at this value.
    const int before = c().CurrentMotivationID();
    focus(kind, id);
    QCOMPARE(visiblePages(), QStringList{page});
    QCOMPARE(named("Panel3")->isVisible(), properties);
    QCOMPARE(named<QLabel>("groupCodePanel")->text(), status);
    QCOMPARE(c().CurrentMotivationID(), motivation == -1 ? before : motivation);
    // The one row of kind 3 is group 110, whose exit flag and instruction were set in init().
    if (kind == 3) {
        QCOMPARE(named<QLineEdit>("edtGroupCaption")->text(), QString("G110"));
        QCOMPARE(named<QLineEdit>("edtGroupInstruction")->text(), QString("Инстр"));
        QVERIFY(named<QCheckBox>("cbGroupCanExit")->isChecked());
        QCOMPARE(c().CurrentGroupID(), 110);
    }
}

void TestNavigation::schemeModeBringsBackTheChart()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    switchTo(TfrmMain::PanelScheme);
    QCOMPARE(visiblePages(), QStringList{"pnlScheme"});
    // Coming back to scheme mode has to bring the tree back too, or its panel would be empty.
    QVERIFY(named("AdvNavBarPanel2")->isAncestorOf(named<QTreeView>("vst")));
    // In scheme mode a tree click selects the chart node and opens the path to it.
    focus(3, 110);
    const QModelIndex chart = chartNode(3, 110);
    QCOMPARE(c().chartSelection().currentIndex(), chart);
    // The parent is the target and its parent the motivation. Both must be open for the group's
    // box to be in sight.
    QVERIFY(c().chart().isExpanded(chart.parent()));
    QVERIFY(c().chart().isExpanded(chart.parent().parent()));
    // A question has no chart node: the chart's selection stays.
    focus(4, 1100);
    QCOMPARE(c().chartSelection().currentIndex(), chart);
}

void TestNavigation::dictionariesModeOpensTheChosenDictionary()
{
    // Written directly to the file after the window has opened, so the count of 1 further down
    // shows that the functions table is read after this point and not from what was there at the
    // start.
    TestFolder::exec(folder().databasePath(), "insert into functions (vcFunctionName) values ('sum')");
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(named<QListWidget>("lbDicts")->currentRow(), 0);
    QCOMPARE(visiblePages(), QStringList{"pnlFuncEditor"});
    QCOMPARE(window().workspace().tblFuncEditor()->rowCount(), 1);

    named<QListWidget>("lbDicts")->setCurrentRow(1);
    QCOMPARE(visiblePages(), QStringList{"pnlQuestionTypes"});

    // Leaving the dictionaries and coming back keeps the second entry chosen; row 0 is just the
    // choice on the first visit.
    switchTo(TfrmMain::PanelScheme);
    QCOMPARE(visiblePages(), QStringList{"pnlScheme"});
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(visiblePages(), QStringList{"pnlQuestionTypes"});
}

void TestNavigation::f3OnlyOnTheScalesPage()
{
    // The signal is counted because outside the scales page the command does nothing visible that
    // could be checked.
    QSignalSpy spy(&window(), &TfrmMain::scalesSearchRequested);
    named<QAction>("hotKeyFindScale")->trigger();
    QCOMPARE(spy.count(), 0);
    switchTo(TfrmMain::PanelContent);
    focus(1, 1);
    QVERIFY(named("pnlContent_motivation")->isVisible());
    {
        // On the scales page F3 opens the scale search; closed here without a choice.
        auto search = ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"),
                                                           [](TfmSearch *window) { window->reject(); });
        named<QAction>("hotKeyFindScale")->trigger();
        QVERIFY(search->verifyShown());
    }
    QCOMPARE(spy.count(), 1);
    focus(3, 100);
    // On a group's page the command must stay silent, so the count keeps the 1 from the scales
    // page.
    named<QAction>("hotKeyFindScale")->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(named<QAction>("hotKeyFindScale")->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(named<QAction>("hotKeyFindGroup")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

void TestNavigation::chartClickFocusesTheTreeNode()
{
    OrgChartView *chart = named<OrgChartView>("dxChart");
    // The point to click is taken from the chart's layout, so the layout is brought up to date
    // first.
    chart->layoutNow();
    const QModelIndex m2 = chartNode(1, 2);
    // Mouse events of a scrolling view go to its viewport, and viewPointOf() gives the point in
    // those coordinates.
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->viewPointOf(m2));
    QCOMPARE(c().chartSelection().currentIndex(), m2);
    QCOMPARE(c().focusedNode(), node(1, 2));
    // Current node and selection are separate things in a Qt selection model, so a node can be
    // current without being highlighted. Both are checked.
    QVERIFY(c().schemeSelection().isSelected(node(1, 2)));
}

void TestNavigation::chartDoubleClickOnGroupOpensItsPage_data()
{
    // Of the three kinds on the chart, the double click leaves scheme mode for a group alone.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("panel");
    QTest::newRow("group switches to content") << 3 << 200 << int(TfrmMain::PanelContent);
    QTest::newRow("target stays") << 2 << 20 << int(TfrmMain::PanelScheme);
    QTest::newRow("motivation stays") << 1 << 2 << int(TfrmMain::PanelScheme);
}

void TestNavigation::chartDoubleClickOnGroupOpensItsPage()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, panel);
    focus(kind, id); // opens the chart path to the node
    OrgChartView *chart = named<OrgChartView>("dxChart");
    chart->layoutNow();
    const QPoint at = chart->viewPointOf(chartNode(kind, id));
    // A null point would put the double click in the corner of the chart, away from the node, and
    // the rows that expect no change would pass without testing anything.
    QVERIFY(!at.isNull());
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(named<QToolBox>("AdvNavBar1")->currentIndex(), panel);
    if (panel == TfrmMain::PanelContent) {
        // Holds for the one row that leads to the content panel, group 200.
        QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});
        QCOMPARE(named<QLineEdit>("edtGroupCaption")->text(), QString("G200"));
    }
}

void TestNavigation::rightClickOnChartSelectsAndOpensTheMenu()
{
    focus(3, 200);  // opens the path in the chart
    // Moves the selection away again, so that the right click has something to change.
    focus(1, 1);
    const QModelIndex group = chartNode(3, 200);
    OrgChartView *chart = named<OrgChartView>("dxChart");
    QMenu *menu = named<QMenu>("ppEditTree");
    chart->layoutNow();
    const QPoint at = chart->viewPointOf(group);
    // QTest sends just the mouse events. The context menu event that a real right click brings
    // along is built here and sent between press and release.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, chart->viewport()->mapToGlobal(at));
    QTest::mousePress(chart->viewport(), Qt::RightButton, {}, at);
    QApplication::sendEvent(chart->viewport(), &event);
    QTest::mouseRelease(chart->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(c().chartSelection().currentIndex(), group);
    QCOMPARE(c().focusedNode(), node(3, 200));
    // The menu may open after the event has been handled, hence the wait.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(named<QAction>("N21")->isVisible());
    // Both halves use the same menu, so it has to be closed or the second check would see it still
    // open from the first.
    menu->hide();

    // A question in the tree: "Свойства" is hidden in the menu.
    QTreeView *tree = named<QTreeView>("vst");
    c().focusNode(node(4, 2000));
    // scrollTo() also opens the branches above the question, without which visualRect() would give
    // an empty rectangle.
    tree->scrollTo(node(4, 2000));
    const QPoint onQuestion = tree->visualRect(node(4, 2000)).center();
    // Emits the view's own signal with a point in viewport coordinates, which stands for a right
    // click on that row.
    Q_EMIT tree->customContextMenuRequested(onQuestion);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!named<QAction>("N21")->isVisible());
    menu->hide();
}

void TestNavigation::propertiesDialogEditsAMotivation()
{
    focus(1, 2);
    // The script runs while the trigger further down is still waiting for the dialog, so it is
    // prepared first. It checks the old caption, changes caption and name and confirms.
    const auto script = ModalDialogScript::expect<TfrmEditMotivationProp>(QStringLiteral("frmEditMotivationProp"),
                                                                          [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Свойства мотивации"));
        QCOMPARE(dialog->findChild<QLineEdit *>("edtMotivationCaption")->text(), QString("M2"));
        QVERIFY(!dialog->findChild<QLineEdit *>("edtMotivationIfChecked")->isVisible());
        dialog->findChild<QLineEdit *>("edtMotivationCaption")->setText("Вторая");
        dialog->findChild<QLineEdit *>("edtMotivationName")->setText("second");
        dialog->findChild<QPushButton *>("BitBtn3")->click();
    });
    named<QAction>("AdvToolBarButton9")->trigger();
    QVERIFY(script->verifyShown());
    // rows() joins the columns of a row with "|", so caption and name are compared as one string.
    QCOMPARE(TestFolder::rows(folder().databasePath(),
                              "select vcMotivationText, vcMotivationName from motivations where iMotivationID = 2"),
             QStringList{"Вторая|second"});
    QCOMPARE(c().schemeTree().nodeData(node(1, 2)).Caption, QString("Вторая"));
    // The chart's identity text puts together kind, id, caption and name, the last two split by a
    // line break. Kind 1, id 2, "Вторая" and "second" give the string below, so the chart node
    // took over both new values.
    QCOMPARE(c().chartSelection().currentIndex().data(ChartModel::IdentityRole).toString(),
             QString("nt=1id=2text=Вторая\r\nsecond"));
}

void TestNavigation::expandingMirrorsBetweenTreeAndChart()
{
    const QModelIndex m1 = node(1, 1);
    // The image index follows the branch: 0 while it is closed, 1 while it is open.
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 0);
    named<QTreeView>("vst")->expand(m1);
    QVERIFY(c().chart().isExpanded(chartNode(1, 1)));
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 1);

    // Now from the chart to the tree. The target lies under M1, which the step before has opened
    // on both sides.
    c().chart().setExpanded(chartNode(2, 10), true);
    QVERIFY(named<QTreeView>("vst")->isExpanded(node(2, 10)));
    // Closing on the chart must close the tree and put the closed image back. The index m1 stays
    // good throughout, since opening and closing adds or removes no rows.
    c().chart().setExpanded(chartNode(1, 1), false);
    QVERIFY(!named<QTreeView>("vst")->isExpanded(m1));
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 0);
}

void TestNavigation::schemeCommandsOnlyInSchemeMode()
{
    switchTo(TfrmMain::PanelContent);
    focus(2, 10);
    // Two answers lie ready, so a command that wrongly ran in content mode would be answered and
    // leave a trace in `asked`. They stay unused there, and the first, "x", becomes the name of
    // the group added in scheme mode.
    prompts().inputs << QString("x") << QString("y");
    for (const char *command : {"AdvToolBarButton3", "AdvToolBarButton2", "AdvToolBarButton1", "N1", "N2", "N3"})
        named<QAction>(command)->trigger();
    QVERIFY(prompts().asked.isEmpty());

    switchTo(TfrmMain::PanelScheme);
    focus(2, 10);
    named<QAction>("AdvToolBarButton2")->trigger();  // "Вложить": a group under the target
    // The highest id is the group just added. It hangs under target 10 and takes the next code,
    // 2004, after the 2002 and 2003 that the status bar tests show for existing groups.
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select iTargetID, vcGroupText, vcGroupCaption from groups "
                                                        "order by iGroupID desc limit 1"),
             QStringList{"10|x|2004"});
    // The new group is focused, and its chart node selected with the path opened.
    QCOMPARE(c().focusedData().Caption, QString("x"));
    QCOMPARE(c().chartSelection().currentIndex(), chartNode(3, c().focusedData().ID));

    // Deleting asks first; the queued answer agrees.
    prompts().confirmations << true;
    named<QAction>("AdvToolBarButton1")->trigger();
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select count(*) from groups where vcGroupText = 'x'"),
             QStringList{"0"});
}

void TestNavigation::propertiesRenamesGroupInContentMode()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    // For a group the properties command asks for a new name in a plain input prompt, where a
    // motivation gets a dialog of its own.
    prompts().inputs << QString("Новое имя");
    named<QAction>("N21")->trigger();
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"Новое имя"});
    // A question: "Переименовать" does nothing.
    focus(4, 1000);
    named<QAction>("AdvToolBarButton9")->trigger();
    // The one prompt is the group's renaming; the question added none.
    QCOMPARE(prompts().asked.size(), 1);
}

void TestNavigation::groupPageSavesWhenAnEditorIsLeft()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    // Focus changes reach widgets in the active window, and the saving checked here hangs on them.
    window().activateWindow();
    named<QCheckBox>("cbGroupCanExit")->setFocus();
    named<QCheckBox>("cbGroupCanExit")->setChecked(true);
    // Changed while the check box has the focus, so this field never loses it. It is stored all
    // the same, because leaving one editor stores the page as a whole.
    named<QLineEdit>("edtGroupInstruction")->setText("Новая инструкция");
    named<QLineEdit>("edtGroupCaption")->setFocus();  // leaving the check box stores all three
    QCOMPARE(TestFolder::rows(folder().databasePath(),
                              "select vcGroupText, vcGroupName, iCanExitFlag from groups where iGroupID = 100"),
             QStringList{"G100|Новая инструкция|1"});
    named<QLineEdit>("edtGroupCaption")->setText("G100 new");
    named<QTreeView>("vst")->setFocus();
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"G100 new"});
    // Storing the caption also renames the node in the tree, not just the row in the database.
    QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, QString("G100 new"));
}

void TestNavigation::groupPageEditsAreStoredHoweverThePageIsLeft_data()
{
    // Names the way out of the page; the test turns it into the matching action.
    QTest::addColumn<QString>("leave");
    QTest::newRow("the scheme panel") << "scheme";
    QTest::newRow("the dictionaries panel") << "dictionaries";
    QTest::newRow("a jump in the tree") << "jump";
    QTest::newRow("closing the window") << "close";
}

void TestNavigation::groupPageEditsAreStoredHoweverThePageIsLeft()
{
    // None of these takes the focus from the editor the author is typing in.
    QFETCH(QString, leave);
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    window().activateWindow();
    auto *title = named<QLineEdit>("edtGroupCaption");
    title->setFocus();
    // The test is about an editor that still has the focus, so it must really have it before the
    // typing starts.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(title));
    title->selectAll();
    QTest::keyClicks(title, "Typed");
    // click() in code toggles the box without moving the focus, so the caption stays the focused
    // editor with its text not yet stored.
    named<QCheckBox>("cbGroupCanExit")->click();
    // Copied now because one of the ways out closes the window, and the file is read after that.
    const QString file = folder().databasePath();
    if (leave == "scheme")
        switchTo(TfrmMain::PanelScheme);
    else if (leave == "dictionaries")
        switchTo(TfrmMain::PanelDictionaries);
    else if (leave == "jump")
        focus(3, 110);
    else
        closeMainWindow();
    QCOMPARE(TestFolder::rows(file, "select vcGroupText, iCanExitFlag from groups where iGroupID = 100"),
             QStringList{"Typed|1"});
    // After closing there is no controller to ask; for that row the file alone tells.
    if (hasMainWindow())
        QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, QString("Typed"));
}

void TestNavigation::groupPageFollowsARenameMadeElsewhere()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    auto *title = named<QLineEdit>("edtGroupCaption");
    QCOMPARE(title->text(), QString("G100"));
    // As "Переименовать" does, whatever the page holds.
    c().UpdateNodeText(3, 100, "Renamed");
    QCOMPARE(title->text(), QString("Renamed"));
    // Storing the page afterwards keeps the new title.
    auto *instruction = named<QLineEdit>("edtGroupInstruction");
    window().activateWindow();
    instruction->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(instruction));
    // Editing a different field and leaving it stores the whole page, title included, which is
    // where a stale title would do its harm.
    QTest::keyClicks(instruction, "New");
    named<QTreeView>("vst")->setFocus();
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcGroupText, vcGroupName from groups where iGroupID = 100"),
             QStringList{"Renamed|New"});
    QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, QString("Renamed"));
    // A question of the group on the page: it stays there, without the group's properties.
    focus(4, 1000);
    // Renaming the group while one of its questions is focused must neither bring back the group's
    // fields nor move the focus to the group.
    c().UpdateNodeText(3, 100, "Again");
    QVERIFY(!named<QWidget>("Panel3")->isVisible());
    QCOMPARE(c().focusedNode(), node(4, 1000));
}

void TestNavigation::dictionariesShowTheirChoiceOnFirstEntry()
{
    // A list that once had the keyboard has a current row that nobody chose (a view makes its
    // first row current on taking the focus, without selecting it).
    auto *list = named<QListWidget>("lbDicts");
    // NoUpdate sets the current row without selecting it. The row is then already 0 when the panel
    // opens, so setting it to 0 again would cause no change and leave the list without a visible
    // choice.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(visiblePages(), QStringList{"pnlFuncEditor"});
    // Asks for the selection and not the current row, as the current row was there before the
    // panel opened.
    const QList<QListWidgetItem *> chosen = named<QListWidget>("lbDicts")->selectedItems();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first()->text(), QString("Функции"));
}

void TestNavigation::statusBarShowsACodeOnlyOnAGroupPage()
{
    auto *status = named<QLabel>("groupCodePanel");
    switchTo(TfrmMain::PanelContent);
    focus(3, 110);
    QCOMPARE(status->text(), QString("2002"));
    focus(1, 1);
    QCOMPARE(status->text(), QString());
    focus(4, 2000);
    // A question shows a code as well, although its page hides the group's fields.
    QCOMPARE(status->text(), QString("2003"));
    focus(2, 10);
    QCOMPARE(status->text(), QString());
    // Chooses the group again, so that there is a code to clear when the panel is switched; the
    // scheme node itself stays focused.
    focus(3, 110);
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(status->text(), QString());
    switchTo(TfrmMain::PanelScheme);
    QCOMPARE(status->text(), QString());
}

void TestNavigation::dictionaryButtonsAndPendingEditAtClose()
{
    switchTo(TfrmMain::PanelDictionaries);
    auto *remove = named<QAction>("AdvToolBarButton20");
    auto *add = named<QAction>("AdvToolBarButton15");
    QVERIFY(add && remove);
    remove->trigger();  // empty table: nothing happens
    add->trigger();
    QSqlTableModel *functions = window().workspace().tblFuncEditor();
    QCOMPARE(functions->rowCount(), 1);
    // Sets the value in the model without submitting it, as when the author has typed a name but
    // not yet left the row.
    functions->setData(functions->index(0, functions->fieldIndex("vcFunctionName")), "avg");
    // The path is needed after the window is closed, so it is copied first.
    const QString file = folder().databasePath();
    closeMainWindow();  // closing posts the row still being edited
    QCOMPARE(TestFolder::rows(file, "select vcFunctionName from functions"), QStringList{"avg"});
}

void TestNavigation::widerWindowWidensDictionaryColumns()
{
    switchTo(TfrmMain::PanelDictionaries);
    // The second entry shows the grid of question types. Its column widths are measured with the
    // page in sight, when the grid has its real width.
    named<QListWidget>("lbDicts")->setCurrentRow(1);
    QTableView *grid = named<QTableView>("dbgQuestionTypes");
    QSqlTableModel *types = window().workspace().tblQuestionTypes();
    const int typeColumn = types->fieldIndex("vcType");
    const int before = grid->columnWidth(typeColumn);
    // The two columns share the grid's width less 36 pixels in the ratio 1 to 3, cut to whole
    // pixels. A grid 836 wide leaves 800, so 200 for vcType and 600 for vcDescr.
    QCOMPARE(before, int((grid->width() - 36) * 0.25));
    window().resize(window().width() + 400, window().height());
    // The new width reaches the grid through layout events, so the test waits for the column to
    // grow before it checks the exact numbers.
    QTRY_VERIFY(grid->columnWidth(typeColumn) > before);
    QCOMPARE(grid->columnWidth(typeColumn), int((grid->width() - 36) * 0.25));
    QCOMPARE(grid->columnWidth(types->fieldIndex("vcDescr")), int((grid->width() - 36) * 0.75));
}

void TestNavigation::searchJumpsToQuestionOrGroup()
{
    // A group found stays in scheme mode; a question switches to content mode.
    auto search = whenSearchShowsChoose(QStringLiteral("G110 Инстр (M1, T11)"));
    // "N23" and "hotKeyFindGroup" open the same search window. The caption chosen here holds the
    // group's text, its instruction from init() and, in brackets, the motivation and target above
    // it.
    named<QAction>("N23")->trigger();
    QVERIFY(search->verifyShown());
    QCOMPARE(c().focusedNode(), node(3, 110));
    QCOMPARE(named<QToolBox>("AdvNavBar1")->currentIndex(), int(TfrmMain::PanelScheme));

    search = whenSearchShowsChoose(QStringLiteral("Q200 (M2, T20)"));
    named<QAction>("hotKeyFindGroup")->trigger();
    QVERIFY(search->verifyShown());
    QCOMPARE(named<QToolBox>("AdvNavBar1")->currentIndex(), int(TfrmMain::PanelContent));
    // The scheme tree stands on the question itself, while the page is that of its group.
    QCOMPARE(c().focusedNode(), node(4, 2000));
    QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});
}

void TestNavigation::exportThenImportFromTheWindow()
{
    writeBesideTheEditor("update motivations set vcIfChecked = 'current_goal:' || vcMotivationName;"
                         "insert into functions (vcFunctionName) values ('kept')");
    // "Экспорт" with the box cleared: a stamp-named document, publishing switched off.
    window().workspace().settings().PutToFTP = true;
    window().workspace().settings().FTPServer = QStringLiteral("127.0.0.1:2121");
    // Filled in by the script and checked once the dialog is closed. It shows that the box starts
    // from the PutToFTP setting, which was switched on above.
    bool boxAtOpening = false;
    const auto dialog = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"),
                                                                [&boxAtOpening](TfrmDoExport *shown) {
        boxAtOpening = shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked();
        shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(false);
        shown->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    named<QAction>("AdvToolBarButton6")->trigger();
    QVERIFY(dialog->verifyShown());
    QVERIFY(boxAtOpening);
    // Clearing the box changes the setting itself and not just this one export, so nothing is sent
    // to the address given above.
    QVERIFY(!window().workspace().settings().PutToFTP);
    // The window has to be usable again once the export is done.
    QVERIFY(window().isEnabled());
    const QStringList exported = QDir(window().exportFolder()).entryList({"*.xml"});
    QCOMPARE(exported.size(), 1);
    // Eight digits, an underscore and four digits, as in 12345678_1234.xml.
    QVERIFY(QRegularExpression("^\\d{8}_\\d{4}\\.xml$").match(exported.first()).hasMatch());

    // Something added after the export is gone after importing it again.
    focus(1, 2);
    // Adds a third motivation that the exported file does not know. Importing has to replace the
    // content and not add to it, so the count goes from 3 back to 2.
    prompts().inputs << QString("Лишняя");
    named<QAction>("AdvToolBarButton3")->trigger();
    QCOMPARE(c().schemeTree().rowCount(), 3);
    switchTo(TfrmMain::PanelDictionaries);  // the grids hold the tables open

    prompts().openFiles << QDir(window().exportFolder()).filePath(exported.first());
    // Importing overwrites the content and therefore asks first; without this answer it would not
    // be confirmed.
    prompts().confirmations << true;
    named<QAction>("btnImport")->trigger();
    QCOMPARE(prompts().ofKind("error"), QStringList{});
    QCOMPARE(c().schemeTree().rowCount(), 2);
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcMotivationText from motivations order by 1"),
             (QStringList{"M1", "M2"}));
    QCOMPARE(window().workspace().tblFuncEditor()->rowCount(), 0);  // only functions the test uses come back
    QVERIFY(window().isEnabled());

    // Cancelling the file dialog asks nothing more.
    const int asked = prompts().asked.size();
    // No file is queued now, which counts as cancelling. The one new prompt is the file dialog,
    // with no confirmation after it.
    named<QAction>("btnImport")->trigger();
    QCOMPARE(prompts().asked.size(), asked + 1);
}

void TestNavigation::publishThenReportFromTheWindow()
{
    writeBesideTheEditor("update motivations set vcIfChecked = 'current_goal:' || vcMotivationName");
    // A second temporary folder, apart from the one the editor works in, is the root of a local
    // FTP server and receives what is published.
    TestFolder root;
    FtpServer ftp(root.path(), QStringLiteral("author"), QStringLiteral("secret"));
    QVERIFY2(ftp.isRunning(), qPrintable(ftp.failure()));
    // A reference, so the assignment below changes the window's own settings and not a copy.
    ExportSettings &settings = window().workspace().settings();
    settings = ExportSettings{ftp.address(), QStringLiteral("author"), QStringLiteral("secret"), QString(), false};

    // "Экспорт" with the box set publishes.
    const auto dialog = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"), [](TfrmDoExport *shown) {
        shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        shown->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    named<QAction>("AdvToolBarButton6")->trigger();
    QVERIFY(dialog->verifyShown());
    QCOMPARE(prompts().ofKind("error"), QStringList{});
    // The complete content of the server's root, sorted by name, so a missing file and a stray one
    // both fail.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Comparer.php", "DBUtils.php", "Interpreter.php", "ScaleProvider.php"}));
    QVERIFY(prompts().asked.contains("wait|show|Происходит отправка файлов на сервер. Пожалуйста, подождите.."));
    // The working folder used while publishing must be gone afterwards.
    QVERIFY(!QFileInfo::exists(QDir(window().exportFolder()).filePath(QStringLiteral("temp"))));
    QVERIFY(window().isEnabled());
    const QStringList exported = QDir(window().exportFolder()).entryList({"*.xml"}, QDir::Files);
    QCOMPARE(exported.size(), 1);

    // "Документ" reports on that export without making another, and hands the report to the browser.
    QStringList opened;
    // Takes the place of the browser and notes the path it is given. It refers to the local list
    // `opened`, so the report command must not be used once this test has returned.
    window().setReportOpener([&opened](const QString &path) { opened << path; });
    named<QAction>("btnDocument")->trigger();
    // The report is named after the export: 12345678_1234.xml gives reports/12345678_1234.html.
    // completeBaseName() drops just the last extension.
    const QString report = folder().file(QStringLiteral("reports/") + QFileInfo(exported.first()).completeBaseName()
                                          + QStringLiteral(".html"));
    QCOMPARE(opened, QStringList{report});
    // The list of exports is the same as before, so the report was made from the existing one.
    QCOMPARE(QDir(window().exportFolder()).entryList({"*.xml"}, QDir::Files), exported);
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    QVERIFY(html.readAll().startsWith("<html"));
    QCOMPARE(prompts().ofKind("error"), QStringList{});
}

// The tests defined after this point still belong to the class: the macro and the moc output need
// its declaration, while the bodies may follow later in the same source.
KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestNavigation)

#include "tst_navigation.moc"

namespace {

// Types the text into the memo of a question or answer window and confirms it.
template <typename Dialog>
std::unique_ptr<ModalDialogScript> whenShownConfirm(const QString &name, const QString &text)
{
    return ModalDialogScript::expect<Dialog>(name, [text](Dialog *dialog) {
        // Dialog is a template parameter, so the compiler needs the word `template` to read the
        // "<" as the start of template arguments. Both dialogs used here name their memo mText and
        // their button btnOk.
        dialog->template findChild<QPlainTextEdit *>(QStringLiteral("mText"))->setPlainText(text);
        dialog->template findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

}

void TestNavigation::questionTreeKeysOpenTheirDialogsOverTheWindow()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    auto *tree = named<QTreeView>("vdtQEditor");
    // The view shows the controller's own model, so what focusedRow() tells below is about the
    // rows seen here.
    QCOMPARE(tree->model(), &c().questionTree());
    // Three rows at the top level beforehand, which is why the new question is expected with order
    // 4 and the query looks past 3.
    QCOMPARE(tree->model()->rowCount(), 3);
    tree->setFocus();

    // Insert: a question of the group, typed in the question window.
    auto question = whenShownConfirm<TfrmQuestionEditor>(QStringLiteral("frmQuestionEditor"), QStringLiteral("Новый"));
    QTest::keyClick(tree, Qt::Key_Insert);
    QVERIFY(question->verifyShown());
    QCOMPARE(TestFolder::rows(folder().databasePath(),
                              "select iOrder || ':' || vcQuestionMale from questions where iGroupID = 100 "
                              "and iOrder > 3"),
             QStringList{"4:Новый"});
    // The question just added is focused, which the next step relies on: Ctrl+Insert puts the
    // answer under the focused row.
    const QModelIndex added = c().focusedRow();
    QCOMPARE(added.data(QuestionTreeModel::LinesRole).toStringList(), QStringList{"Новый"});

    // Ctrl+Insert on it: an answer under it, typed in the answer window.
    tree->setFocus();
    auto answer = whenShownConfirm<TfrmEditAnswer>(QStringLiteral("frmEditAnswer"), QStringLiteral("Да"));
    QTest::keyClick(tree, Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(answer->verifyShown());
    // The answer hangs under the new question and is focused in its turn. Its numbering starts at
    // 1 within that question.
    QCOMPARE(c().focusedRow().parent(), added);
    QCOMPARE(TestFolder::rows(folder().databasePath(),
                              "select a.iOrder || ':' || a.vcMale from answers a join questions q "
                              "on q.iQuestionID = a.iQuestionID where q.vcQuestionMale = 'Новый'"),
             QStringList{"1:Да"});
    QVERIFY(prompts().ofKind("error").isEmpty());
}

void TestNavigation::focusedQuestionTakesTheSchemeTreeAlong()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    QVERIFY(named("Panel3")->isVisible());
    QuestionTreeModel &rows = c().questionTree();

    // A question of the group: its scheme node is focused, and the group page stays as it is.
    c().questionSelection().setCurrentIndex(rows.findRow(RQuestionTreeRow::Question, 1000),
                                            QItemSelectionModel::ClearAndSelect);
    QCOMPARE(c().focusedData().Kind, int(SchemeNodeData::Question));
    QCOMPARE(c().focusedData().ID, 1000);
    // Choosing the question in the scheme tree would hide Panel3, as the content page test shows.
    // Coming from the question tree it stays, so the author does not lose the group's fields while
    // going through its questions.
    QVERIFY(named("Panel3")->isVisible());
    QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});

    // A list member has no node of its own: the scheme tree stays where it was.
    const QModelIndex list = rows.findRow(RQuestionTreeRow::List, 1002);
    // Takes the first member under list 1002. The scheme tree keeps question 1000 from the step
    // before.
    c().questionSelection().setCurrentIndex(rows.index(0, 0, list), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(c().focusedData().ID, 1000);

    // And the other way round: a question node shown focuses its row.
    focus(4, 1001);
    QCOMPARE(c().focusedRow(), rows.findRow(RQuestionTreeRow::Question, 1001));
}

void TestNavigation::aSelectionMovesEachViewOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("a click in the scheme tree") << "tree";
    QTest::newRow("a click on the chart") << "chart";
    QTest::newRow("a click in the question tree") << "questions";
}

void TestNavigation::aSelectionMovesEachViewOnce()
{
    QFETCH(QString, from);
    // The question tree lies on the group's page, so that page is opened before anything is
    // measured or counted.
    if (from == "questions") {
        switchTo(TfrmMain::PanelContent);
        focus(3, 100);
    }
    auto *tree = named<QTreeView>("vst");
    auto *chart = named<OrgChartView>("dxChart");
    auto *questions = named<QTreeView>("vdtQEditor");
    chart->layoutNow();
    // The spies are made after the preparations, so they count the moves caused by the one click
    // and no others.
    QSignalSpy treeMoves(&c().schemeSelection(), &QItemSelectionModel::currentChanged);
    QSignalSpy chartMoves(&c().chartSelection(), &QItemSelectionModel::currentChanged);
    QSignalSpy rowMoves(&c().questionSelection(), &QItemSelectionModel::currentChanged);

    if (from == "tree") {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(node(1, 2)).center());
        QCOMPARE(c().focusedNode(), node(1, 2));
        QCOMPARE(c().chartSelection().currentIndex(), chartNode(1, 2));
        // Tree and chart each follow the other. A count of 2 would mean that the answer of one
        // came back and moved the other again.
        QCOMPARE(treeMoves.count(), 1);
        QCOMPARE(chartMoves.count(), 1);
    } else if (from == "chart") {
        // The same node from the other side, with the same single move for each view.
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->viewPointOf(chartNode(1, 2)));
        QCOMPARE(c().focusedNode(), node(1, 2));
        QCOMPARE(chartMoves.count(), 1);
        QCOMPARE(treeMoves.count(), 1);
    } else {
        const QModelIndex row = c().questionTree().findRow(RQuestionTreeRow::Question, 1001);
        QTest::mouseClick(questions->viewport(), Qt::LeftButton, {}, questions->visualRect(row).center());
        // The scheme tree stands on the question, shown there, while the group's page and the
        // row the author clicked stay.
        QCOMPARE(c().focusedNode(), node(4, 1001));
        QCOMPARE(tree->currentIndex(), node(4, 1001));
        // Moving the scheme tree to the question must not reload the question tree or shift its
        // focus away from the row clicked.
        QCOMPARE(c().focusedRow(), row);
        QCOMPARE(rowMoves.count(), 1);
        QVERIFY(named("Panel3")->isVisible());
        QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});
    }
    // Motivation 2, clicked in the first two cases, has no question row to go to, so the question
    // tree does not move.
    QCOMPARE(rowMoves.count(), from == "questions" ? 1 : 0);
}

void TestNavigation::groupPageSaveLeavesThePageAsTyped()
{
    // The page stores what it shows: nothing of it is shown again, so the question tree is not
    // read again and the field keeps its own typing to take back.
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    // Made after the group is on its page, so the loading that belongs to showing the page is not
    // counted.
    QSignalSpy reloads(&c().questionTree(), &QAbstractItemModel::modelReset);
    window().activateWindow();
    auto *instruction = named<QLineEdit>("edtGroupInstruction");
    instruction->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(instruction));
    QTest::keyClicks(instruction, "New");
    named<QTreeView>("vdtQEditor")->setFocus();
    // Compares just the end, because the typed text is added to whatever instruction the group
    // had. value(0) gives an empty string when no row is found, so the check fails instead of
    // reading past the list.
    QVERIFY(TestFolder::rows(folder().databasePath(), "select vcGroupName from groups where iGroupID = 100")
                .value(0)
                .endsWith("New"));
    QCOMPARE(reloads.count(), 0);
    // QLineEdit::setText() clears the undo history, so an undo still on offer proves that saving
    // did not write the text back into the field.
    QVERIFY(instruction->isUndoAvailable());
    QCOMPARE(instruction->text(), TestFolder::rows(folder().databasePath(),
                                                   "select vcGroupName from groups where iGroupID = 100").value(0));
}
