#include "ui/app/dictionarypage.h"
#include "ui/app/frmmain.h"
#include "ui/publish/frmdoexport.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/scheme/grouppropertiespanel.h"
#include "ui/scheme/orgchartview.h"
#include "ui/search/fmsearch.h"

#include "schemefixture.h"
#include "core/scheme/tmotivationcontroller.h"
#include "scriptedprompts.h"
#include "core/store/contentdatabase.h"
#include "modaldialogscript.h"
#include "testfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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
    return ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [text](TfmSearch *window) {
        window->findChild<QLineEdit *>(QStringLiteral("edSearch"))->setText(text);
        auto *list = window->findChild<QTreeView *>(QStringLiteral("vst"));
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
class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void dictionaryButtonsAndPendingEditAtClose();
    void widerWindowWidensDictionaryColumns();
    void searchJumpsToQuestionOrGroup();
    void exportThenImportFromTheWindow();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TfrmMain> m_w;

    TMotivationController &c() { return *m_w->Controller(); }
    QModelIndex node(int kind, int id) { return c().schemeTree().findFirst(kind, id); }
    QModelIndex chartNode(int kind, int id) { return c().chart().findNodes(QString::number(kind), QString::number(id)).value(0); }
    void focus(int kind, int id) { c().focusNode(node(kind, id)); }
    void switchTo(int panel) { m_w->AdvNavBar1->setCurrentIndex(panel); }
    QStringList visiblePages()
    {
        QStringList out;
        for (QWidget *page : {m_w->pnlScheme, m_w->pnlContent_motivation, m_w->pnlContent_target,
                              m_w->pnlContent_group, m_w->pnlFuncEditor, m_w->pnlQuestionTypes})
            if (page->isVisible())
                out << page->objectName();
        return out;
    }
};

void TestNavigation::init()
{
    m_folder = std::make_unique<TestFolder>();
    ContentDatabase::openOrCreate(m_folder->databasePath());
    ContentDatabase::close();
    TestFolder::exec(m_folder->databasePath(), SchemeFixture::Script);
    TestFolder::exec(m_folder->databasePath(), "update groups set iCanExitFlag = 1, vcGroupName = 'Инстр' where iGroupID = 110");
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_w = std::make_unique<TfrmMain>(*m_prompts, m_folder->path(),
                                     ExportSettingsStore(m_folder->file("settings.ini"), PasswordProtector(m_folder->file("k"))));
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestNavigation::cleanup()
{
    m_w.reset();
}

void TestNavigation::contentModeShowsThePageOfTheFocusedNode_data()
{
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
    QVERIFY(m_w->AdvNavBarPanel1->isAncestorOf(m_w->vst));
    QVERIFY(!m_w->pnlScheme->isVisible());
    const int before = c().CurrentMotivationID();
    focus(kind, id);
    QCOMPARE(visiblePages(), QStringList{page});
    QCOMPARE(m_w->Panel3->isVisible(), properties);
    QCOMPARE(m_w->StatusPanel0->text(), status);
    QCOMPARE(c().CurrentMotivationID(), motivation == -1 ? before : motivation);
    if (kind == 3) {
        QCOMPARE(m_w->Panel3->edtGroupCaption->text(), QString("G110"));
        QCOMPARE(m_w->Panel3->edtGroupInstruction->text(), QString("Инстр"));
        QVERIFY(m_w->Panel3->cbGroupCanExit->isChecked());
        QCOMPARE(c().CurrentGroupID(), 110);
    }
}

void TestNavigation::schemeModeBringsBackTheChart()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    switchTo(TfrmMain::PanelScheme);
    QCOMPARE(visiblePages(), QStringList{"pnlScheme"});
    QVERIFY(m_w->AdvNavBarPanel2->isAncestorOf(m_w->vst));
    // In scheme mode a tree click selects the chart node and opens the path to it.
    focus(3, 110);
    const QModelIndex chart = chartNode(3, 110);
    QCOMPARE(c().chartSelection().currentIndex(), chart);
    QVERIFY(c().chart().isExpanded(chart.parent()));
    QVERIFY(c().chart().isExpanded(chart.parent().parent()));
    // A question has no chart node: the chart's selection stays.
    focus(4, 1100);
    QCOMPARE(c().chartSelection().currentIndex(), chart);
}

void TestNavigation::dictionariesModeOpensTheChosenDictionary()
{
    TestFolder::exec(m_folder->databasePath(), "insert into functions (vcFunctionName) values ('sum')");
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(m_w->lbDicts->currentRow(), 0);
    QCOMPARE(visiblePages(), QStringList{"pnlFuncEditor"});
    QCOMPARE(m_w->workspace().tblFuncEditor()->rowCount(), 1);

    m_w->lbDicts->setCurrentRow(1);
    QCOMPARE(visiblePages(), QStringList{"pnlQuestionTypes"});

    switchTo(TfrmMain::PanelScheme);
    QCOMPARE(visiblePages(), QStringList{"pnlScheme"});
    switchTo(TfrmMain::PanelDictionaries);
    QCOMPARE(visiblePages(), QStringList{"pnlQuestionTypes"});
}

void TestNavigation::f3OnlyOnTheScalesPage()
{
    QSignalSpy spy(m_w.get(), &TfrmMain::scalesSearchRequested);
    m_w->hotKeyFindScale->trigger();
    QCOMPARE(spy.count(), 0);
    switchTo(TfrmMain::PanelContent);
    focus(1, 1);
    QVERIFY(m_w->pnlContent_motivation->isVisible());
    m_w->hotKeyFindScale->trigger();
    QCOMPARE(spy.count(), 1);
    focus(3, 100);
    m_w->hotKeyFindScale->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_w->hotKeyFindScale->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(m_w->hotKeyFindGroup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

void TestNavigation::chartClickFocusesTheTreeNode()
{
    m_w->dxChart->layoutNow();
    const QModelIndex m2 = chartNode(1, 2);
    QTest::mouseClick(m_w->dxChart->viewport(), Qt::LeftButton, {}, m_w->dxChart->viewPointOf(m2));
    QCOMPARE(c().chartSelection().currentIndex(), m2);
    QCOMPARE(c().focusedNode(), node(1, 2));
    QVERIFY(c().schemeSelection().isSelected(node(1, 2)));
}

void TestNavigation::chartDoubleClickOnGroupOpensItsPage_data()
{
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
    m_w->dxChart->layoutNow();
    const QPoint at = m_w->dxChart->viewPointOf(chartNode(kind, id));
    QVERIFY(!at.isNull());
    QTest::mouseDClick(m_w->dxChart->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(m_w->AdvNavBar1->currentIndex(), panel);
    if (panel == TfrmMain::PanelContent) {
        QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});
        QCOMPARE(m_w->Panel3->edtGroupCaption->text(), QString("G200"));
    }
}

void TestNavigation::rightClickOnChartSelectsAndOpensTheMenu()
{
    focus(3, 200);  // opens the path in the chart
    focus(1, 1);
    const QModelIndex group = chartNode(3, 200);
    m_w->dxChart->layoutNow();
    const QPoint at = m_w->dxChart->viewPointOf(group);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_w->dxChart->viewport()->mapToGlobal(at));
    QTest::mousePress(m_w->dxChart->viewport(), Qt::RightButton, {}, at);
    QApplication::sendEvent(m_w->dxChart->viewport(), &event);
    QTest::mouseRelease(m_w->dxChart->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(c().chartSelection().currentIndex(), group);
    QCOMPARE(c().focusedNode(), node(3, 200));
    QTRY_VERIFY(m_w->ppEditTree->isVisible());
    QVERIFY(m_w->N21->isVisible());
    m_w->ppEditTree->hide();

    // A question in the tree: "Свойства" is hidden in the menu.
    c().focusNode(node(4, 2000));
    m_w->vst->scrollTo(node(4, 2000));
    const QPoint onQuestion = m_w->vst->visualRect(node(4, 2000)).center();
    Q_EMIT m_w->vst->customContextMenuRequested(onQuestion);
    QTRY_VERIFY(m_w->ppEditTree->isVisible());
    QVERIFY(!m_w->N21->isVisible());
    m_w->ppEditTree->hide();
}

void TestNavigation::propertiesDialogEditsAMotivation()
{
    focus(1, 2);
    const auto script = ModalDialogScript::expect<TfrmEditMotivationProp>(QStringLiteral("frmEditMotivationProp"),
                                                                          [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Свойства мотивации"));
        QCOMPARE(dialog->findChild<QLineEdit *>("edtMotivationCaption")->text(), QString("M2"));
        QVERIFY(!dialog->findChild<QLineEdit *>("edtMotivationIfChecked")->isVisible());
        dialog->findChild<QLineEdit *>("edtMotivationCaption")->setText("Вторая");
        dialog->findChild<QLineEdit *>("edtMotivationName")->setText("second");
        dialog->findChild<QPushButton *>("BitBtn3")->click();
    });
    m_w->AdvToolBarButton9->trigger();
    QVERIFY(script->verifyShown());
    QCOMPARE(TestFolder::rows(m_folder->databasePath(),
                              "select vcMotivationText, vcMotivationName from motivations where iMotivationID = 2"),
             QStringList{"Вторая|second"});
    QCOMPARE(c().schemeTree().nodeData(node(1, 2)).Caption, QString("Вторая"));
    QCOMPARE(c().chartSelection().currentIndex().data(ChartModel::IdentityRole).toString(),
             QString("nt=1id=2text=Вторая\r\nsecond"));
}

void TestNavigation::expandingMirrorsBetweenTreeAndChart()
{
    const QModelIndex m1 = node(1, 1);
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 0);
    m_w->vst->expand(m1);
    QVERIFY(c().chart().isExpanded(chartNode(1, 1)));
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 1);

    c().chart().setExpanded(chartNode(2, 10), true);
    QVERIFY(m_w->vst->isExpanded(node(2, 10)));
    c().chart().setExpanded(chartNode(1, 1), false);
    QVERIFY(!m_w->vst->isExpanded(m1));
    QCOMPARE(m1.data(SchemeTreeModel::ImageIndexRole).toInt(), 0);
}

void TestNavigation::schemeCommandsOnlyInSchemeMode()
{
    switchTo(TfrmMain::PanelContent);
    focus(2, 10);
    m_prompts->inputs << QString("x") << QString("y");
    for (QAction *a : {m_w->AdvToolBarButton3, m_w->AdvToolBarButton2, m_w->AdvToolBarButton1, m_w->N1, m_w->N2, m_w->N3})
        a->trigger();
    QVERIFY(m_prompts->asked.isEmpty());

    switchTo(TfrmMain::PanelScheme);
    focus(2, 10);
    m_w->AdvToolBarButton2->trigger();  // "Вложить": a group under the target
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select iTargetID, vcGroupText, vcGroupCaption from groups "
                                                        "order by iGroupID desc limit 1"),
             QStringList{"10|x|2004"});
    // The new group is focused, and its chart node selected with the path opened.
    QCOMPARE(c().focusedData().Caption, QString("x"));
    QCOMPARE(c().chartSelection().currentIndex(), chartNode(3, c().focusedData().ID));

    m_prompts->confirmations << true;
    m_w->AdvToolBarButton1->trigger();
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select count(*) from groups where vcGroupText = 'x'"),
             QStringList{"0"});
}

void TestNavigation::propertiesRenamesGroupInContentMode()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    m_prompts->inputs << QString("Новое имя");
    m_w->N21->trigger();
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"Новое имя"});
    // A question: "Переименовать" does nothing.
    focus(4, 1000);
    m_w->AdvToolBarButton9->trigger();
    QCOMPARE(m_prompts->asked.size(), 1);
}

void TestNavigation::groupPageSavesWhenAnEditorIsLeft()
{
    switchTo(TfrmMain::PanelContent);
    focus(3, 100);
    m_w->activateWindow();
    m_w->Panel3->cbGroupCanExit->setFocus();
    m_w->Panel3->cbGroupCanExit->setChecked(true);
    m_w->Panel3->edtGroupInstruction->setText("Новая инструкция");
    m_w->Panel3->edtGroupCaption->setFocus();  // leaving the check box stores all three
    QCOMPARE(TestFolder::rows(m_folder->databasePath(),
                              "select vcGroupText, vcGroupName, iCanExitFlag from groups where iGroupID = 100"),
             QStringList{"G100|Новая инструкция|1"});
    m_w->Panel3->edtGroupCaption->setText("G100 new");
    m_w->vst->setFocus();
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"G100 new"});
    QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, QString("G100 new"));
}

void TestNavigation::dictionaryButtonsAndPendingEditAtClose()
{
    switchTo(TfrmMain::PanelDictionaries);
    auto *remove = m_w->findChild<QAction *>("AdvToolBarButton20");
    auto *add = m_w->findChild<QAction *>("AdvToolBarButton15");
    QVERIFY(add && remove);
    remove->trigger();  // empty table: nothing happens
    add->trigger();
    QSqlTableModel *functions = m_w->workspace().tblFuncEditor();
    QCOMPARE(functions->rowCount(), 1);
    functions->setData(functions->index(0, functions->fieldIndex("vcFunctionName")), "avg");
    const QString file = m_folder->databasePath();
    m_w.reset();  // closing posts the row still being edited
    QCOMPARE(TestFolder::rows(file, "select vcFunctionName from functions"), QStringList{"avg"});
}

void TestNavigation::widerWindowWidensDictionaryColumns()
{
    switchTo(TfrmMain::PanelDictionaries);
    m_w->lbDicts->setCurrentRow(1);
    QTableView *grid = m_w->findChild<QTableView *>("dbgQuestionTypes");
    QSqlTableModel *types = m_w->workspace().tblQuestionTypes();
    const int typeColumn = types->fieldIndex("vcType");
    const int before = grid->columnWidth(typeColumn);
    QCOMPARE(before, int((grid->width() - 36) * 0.25));
    m_w->resize(m_w->width() + 400, m_w->height());
    QTRY_VERIFY(grid->columnWidth(typeColumn) > before);
    QCOMPARE(grid->columnWidth(typeColumn), int((grid->width() - 36) * 0.25));
    QCOMPARE(grid->columnWidth(types->fieldIndex("vcDescr")), int((grid->width() - 36) * 0.75));
}

void TestNavigation::searchJumpsToQuestionOrGroup()
{
    // A group found stays in scheme mode; a question switches to content mode.
    auto search = whenSearchShowsChoose(QStringLiteral("G110 Инстр (M1, T11)"));
    m_w->N23->trigger();
    QVERIFY(search->verifyShown());
    QCOMPARE(c().focusedNode(), node(3, 110));
    QCOMPARE(m_w->AdvNavBar1->currentIndex(), int(TfrmMain::PanelScheme));

    search = whenSearchShowsChoose(QStringLiteral("Q200 (M2, T20)"));
    m_w->hotKeyFindGroup->trigger();
    QVERIFY(search->verifyShown());
    QCOMPARE(m_w->AdvNavBar1->currentIndex(), int(TfrmMain::PanelContent));
    QCOMPARE(c().focusedNode(), node(4, 2000));
    QCOMPARE(visiblePages(), QStringList{"pnlContent_group"});
}

void TestNavigation::exportThenImportFromTheWindow()
{
    TestFolder::exec(m_folder->databasePath(), "update motivations set vcIfChecked = 'current_goal:' || vcMotivationName;"
                                               "insert into functions (vcFunctionName) values ('kept')");
    // "Экспорт" with the box cleared: a stamp-named document, publishing switched off.
    m_w->workspace().settings().PutToFTP = true;
    bool boxAtOpening = false;
    const auto dialog = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"),
                                                                [&boxAtOpening](TfrmDoExport *shown) {
        boxAtOpening = shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked();
        shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(false);
        shown->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    m_w->AdvToolBarButton6->trigger();
    QVERIFY(dialog->verifyShown());
    QVERIFY(boxAtOpening);
    QVERIFY(!m_w->workspace().settings().PutToFTP);
    QVERIFY(m_w->isEnabled());
    const QStringList exported = QDir(m_w->exportFolder()).entryList({"*.xml"});
    QCOMPARE(exported.size(), 1);
    QVERIFY(QRegularExpression("^\\d{8}_\\d{4}\\.xml$").match(exported.first()).hasMatch());

    // Something added after the export is gone after importing it again.
    focus(1, 2);
    m_prompts->inputs << QString("Лишняя");
    m_w->AdvToolBarButton3->trigger();
    QCOMPARE(c().schemeTree().rowCount(), 3);
    switchTo(TfrmMain::PanelDictionaries);  // the grids hold the tables open

    m_prompts->openFiles << QDir(m_w->exportFolder()).filePath(exported.first());
    m_prompts->confirmations << true;
    m_w->btnImport->trigger();
    QCOMPARE(m_prompts->ofKind("error"), QStringList{});
    QCOMPARE(c().schemeTree().rowCount(), 2);
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select vcMotivationText from motivations order by 1"),
             (QStringList{"M1", "M2"}));
    QCOMPARE(m_w->workspace().tblFuncEditor()->rowCount(), 0);  // only functions the test uses come back
    QVERIFY(m_w->isEnabled());

    // Cancelling the file dialog asks nothing more.
    const int asked = m_prompts->asked.size();
    m_w->btnImport->trigger();
    QCOMPARE(m_prompts->asked.size(), asked + 1);
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    QApplication app(argc, argv);
    TestNavigation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_navigation.moc"
