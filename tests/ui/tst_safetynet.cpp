#include "scratchhome.h"
#include "ui/app/externalchangewatcher.h"
#include "ui/app/frmmain.h"
#include "core/store/databasebackup.h"
#include "core/store/databaselock.h"
#include "ui/app/frmrestorebackup.h"
#include "ui/publish/frmdoexport.h"
#include "ui/check/checkpanel.h"
#include "ui/questions/questioneditorpane.h"
#include "ui/scoring/scalespage.h"
#include "ui/scoring/targetpage.h"
#include "ui/scheme/frmeditmotivationprop.h"

#include "core/check/checkitem.h"
#include "core/questions/questiontreemodel.h"
#include "core/editor/tmotivationcontroller.h"
#include "schemefixture.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>
#include <QToolButton>
#include <QTreeWidget>
#include <QMenu>
#include <QDateTime>
#include <QDialog>
#include <QtTest>
#include <algorithm>

// The main window's safety net: "Отменить" and "Повторить" by their keys, and the check's
// panel taking the author to the item of a problem.
class TestSafetyNet : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedoKeysReachTheCommands();
    void undoPutsBackAGroupPageEdit();
    void undoBringsADeletedQuestionBackOnItsGroupPage();
    void typedGroupTitleIsStoredBeforeAToolbarCommand_data();
    void typedGroupTitleIsStoredBeforeAToolbarCommand();
    void doubleClickOnAProblemFocusesItsItem_data();
    void doubleClickOnAProblemFocusesItsItem();
    void importShowsWhatTheCheckFinds();
    void restoreFromACopyOfferedBesideTheSettings();
    void schemeTreeKeys();
    void undoAndRedoKeepTheOpenBranches();
    void anotherProgramsCommitIsShown_data();
    void anotherProgramsCommitIsShown();
    void aChangeWhileADialogIsOpenWaitsAndRefusesItsWrite();
    void theOpenDatabaseIsLockedForScripts();

private:
    QStringList groupRow(int id)
    {
        return TestFolder::rows(folder().databasePath(),
                                "select vcGroupText || '|' || vcGroupName from groups where iGroupID = " + QByteArray::number(id));
    }
    QStringList groups() { return TestFolder::rows(folder().databasePath(), "select iGroupID from groups order by iGroupID"); }
    // A key pressed where the author stands: in the scheme tree, not in a text field.
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        named<QTreeView>("vst")->setFocus();
        QTest::keyClick(named<QTreeView>("vst"), Qt::Key(key), modifiers);
    }
};

void TestSafetyNet::init()
{
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script)
                   // One problem of each kind the panel can take the author to.
                   + ";update questions set vcQuestionType = 'single'"
                     ";update questions set vcQuestionType = '' where iQuestionID = 1002"
                     ";insert into questiontypes (vcType) values ('single')"
                     ";update answers set vcGoto = '9999' where iAnswerID = 4"
                     ";insert into scales (iScaleID, iMotivationID, vcScaleName) values (2, 1, 'S')"
                     ";update interpretations set vcType = 'calc', vcFunc = 'nosuch' where iInterpretationID = 1"
                     ";insert into comparsions (iComparsionID, iTargetID, iOrComparsionID, iNodeType, vcName, vcFunc) values (2, 10, -1, 5, 'y', 'nosuch')"
                     ";update questions set vcQuestionType = 'nosuch' where iQuestionID = 1100");
    QVERIFY(showMainWindow());
    window().activateWindow();
    QVERIFY(prompts().asked.isEmpty());
}

void TestSafetyNet::cleanup()
{
    closeMainWindow();
}

void TestSafetyNet::undoAndRedoKeysReachTheCommands()
{
    auto *undo = named<QAction>("btnUndo");
    auto *redo = named<QAction>("btnRedo");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier); // nothing to do is no error
    QVERIFY(prompts().asked.isEmpty());

    const QStringList before = groups();
    c().focusNode(node(3, 101));
    prompts().confirmations << true;
    named<QAction>("AdvToolBarButton1")->trigger();
    QVERIFY(!node(3, 101).isValid());
    const QStringList after = groups();
    QVERIFY(after != before);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // The buttons say what they would take back or make again.
    QVERIFY2(undo->toolTip().startsWith(QStringLiteral("Отменить: удаление группы")), qPrintable(undo->toolTip()));
    QCOMPARE(redo->toolTip(), QStringLiteral("Повторить"));

    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(groups(), before);
    QVERIFY(node(3, 101).isValid());
    QCOMPARE(c().focusedNode(), node(3, 101)); // the focus is back on the group deleted
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QVERIFY2(redo->toolTip().startsWith(QStringLiteral("Повторить: удаление группы")), qPrintable(redo->toolTip()));
    QCOMPARE(undo->toolTip(), QStringLiteral("Отменить"));

    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(groups(), after);
    QVERIFY(!node(3, 101).isValid());
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(groups(), before);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(groups(), after);
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

void TestSafetyNet::undoPutsBackAGroupPageEdit()
{
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(node(3, 100));
    auto *caption = named<QLineEdit>("edtGroupCaption");
    caption->setFocus();
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("X"));
    QCOMPARE(caption->text(), QStringLiteral("X"));
    // In the field itself the keys are the field's own: its typing is taken back, nothing stored.
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(caption->text(), QStringLiteral("G100"));
    QVERIFY(!named<QAction>("btnUndo")->isEnabled());
    caption->setText(QStringLiteral("Новое название"));
    // Leaving the field stores it; in the tree the key takes back the stored edit.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"G100"});
    QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, QStringLiteral("G100"));
    QTRY_COMPARE(named<QLineEdit>("edtGroupCaption")->text(), QStringLiteral("G100"));
    QCOMPARE(c().focusedNode(), node(3, 100));
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(named<QLineEdit>("edtGroupCaption")->text(), QStringLiteral("Новое название"));
}

void TestSafetyNet::undoBringsADeletedQuestionBackOnItsGroupPage()
{
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(node(3, 100));
    c().questionSelection().setCurrentIndex(c().questionTree().findRow(RQuestionTreeRow::Question, 1000),
                                            QItemSelectionModel::ClearAndSelect);
    QCOMPARE(c().focusedData().Kind, 4); // the row takes the scheme tree along; the page stays
    prompts().confirmations << true;
    auto *pane = window().findChild<QuestionEditorPane *>();
    QVERIFY(pane);
    emit pane->deleteRequested();
    QVERIFY(!c().questionTree().findRow(RQuestionTreeRow::Question, 1000).isValid());

    press(Qt::Key_Z, Qt::ControlModifier);
    // Back as the author left it: the group's page with its fields, the question's row focused.
    QVERIFY(named("edtGroupCaption")->isVisible());
    const RQuestionTreeRow row = c().questionTree().row(c().focusedRow());
    QCOMPARE(row.RowKind, int(RQuestionTreeRow::Question));
    QCOMPARE(row.RowID, 1000);
    QCOMPARE(c().focusedData().Kind, 4);
    QCOMPARE(c().focusedData().ID, 1000);
}

void TestSafetyNet::typedGroupTitleIsStoredBeforeAToolbarCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("export") << "AdvToolBarButton6";
    QTest::newRow("check") << "btnCheck";
    QTest::newRow("rename") << "AdvToolBarButton9";
    QTest::newRow("undo") << "btnUndo";
}

void TestSafetyNet::typedGroupTitleIsStoredBeforeAToolbarCommand()
{
    // A toolbar button takes no focus: the title being typed has not been left when the command
    // runs, and the command still works on what the page shows.
    QFETCH(QString, command);
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(node(3, 100));
    // One edit stored the ordinary way first, so that there is something to take back.
    auto *instruction = named<QLineEdit>("edtGroupInstruction");
    auto *caption = named<QLineEdit>("edtGroupCaption");
    instruction->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(instruction));
    QTest::keyClicks(instruction, QStringLiteral("I"));
    caption->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caption));
    const QStringList instructed = groupRow(100);
    QCOMPARE(instructed.size(), 1);
    QVERIFY(instructed.first().startsWith(QStringLiteral("G100|")));
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Typed"));
    // A sign the export cannot write, which the check reports.
    const QString sign = QStringLiteral("\u263A");
    QTest::sendKeyEvent(QTest::Click, caption, Qt::Key_unknown, sign, Qt::NoModifier);
    QCOMPARE(caption->text(), QStringLiteral("Typed") + sign);
    QCOMPARE(groupRow(100), instructed); // nothing stored while typing

    std::unique_ptr<ModalDialogScript> exportDialog;
    if (command == "AdvToolBarButton6")
        exportDialog = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"),
                                                               [](TfrmDoExport *shown) { shown->reject(); });
    prompts().asked.clear();
    named<QAction>(command)->trigger();
    if (exportDialog)
        QVERIFY(exportDialog->verifyShown());

    const QString typed = QStringLiteral("Typed") + sign;
    const QString stored = typed + QLatin1Char('|') + instructed.first().section(QLatin1Char('|'), 1);
    if (command == "btnUndo") {
        // The title was stored as the last edit, so it is the one taken back; the instruction
        // stored before it stays.
        QCOMPARE(groupRow(100), instructed);
        QTRY_COMPARE(named<QLineEdit>("edtGroupCaption")->text(), QStringLiteral("G100"));
        QVERIFY(named<QAction>("btnRedo")->isEnabled());
        QVERIFY(named<QAction>("btnUndo")->isEnabled());
    } else {
        QCOMPARE(groupRow(100), QStringList{stored});
        QCOMPARE(c().schemeTree().nodeData(node(3, 100)).Caption, typed);
    }
    if (command == "AdvToolBarButton9") // the rename offers the title the page showed
        QCOMPARE(prompts().ofKind("input").value(0).section(QLatin1Char('|'), -1), typed);
    if (command == "btnCheck") { // the check read the title as typed
        const QList<CheckItem> &problems = named<CheckPanel>("pnlCheck")->problems().items();
        QVERIFY(std::any_of(problems.cbegin(), problems.cend(), [](const CheckItem &problem) {
            return problem.kind == CheckItem::Kind::Group && problem.key == 100;
        }));
    }
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

void TestSafetyNet::doubleClickOnAProblemFocusesItsItem_data()
{
    QTest::addColumn<int>("kind");      // CheckItem::Kind of the problem's line
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("nodeKind");
    QTest::addColumn<int>("nodeKey");
    QTest::addColumn<int>("rowKind");   // the question tree's focused row, -1 for no question tree
    QTest::addColumn<int>("rowKey");
    QTest::newRow("answer of a list member") << int(CheckItem::Kind::Answer) << "pnlContent_group" << 3 << 100
                                             << int(RQuestionTreeRow::Answer) << 4;
    // A question's row takes the scheme tree along to its node.
    QTest::newRow("question") << int(CheckItem::Kind::Question) << "pnlContent_group" << 4 << 1100
                              << int(RQuestionTreeRow::Question) << 1100;
    QTest::newRow("scale") << int(CheckItem::Kind::Scale) << "pnlContent_motivation" << 1 << 1 << -1 << 0;
    QTest::newRow("interpretation") << int(CheckItem::Kind::Interpretation) << "pnlContent_target" << 2 << 10 << -1 << 0;
    QTest::newRow("comparison") << int(CheckItem::Kind::Comparison) << "pnlContent_target" << 2 << 10 << -1 << 0;
}

void TestSafetyNet::doubleClickOnAProblemFocusesItsItem()
{
    QFETCH(int, kind);
    QFETCH(QString, page);
    QFETCH(int, nodeKind);
    QFETCH(int, nodeKey);
    QFETCH(int, rowKind);
    QFETCH(int, rowKey);

    auto *panel = named<CheckPanel>("pnlCheck");
    QVERIFY(!panel->isVisible());
    named<QAction>("btnCheck")->trigger();
    QVERIFY(panel->isVisible());
    auto *list = named<QTreeView>("lvCheck");
    QCOMPARE(QApplication::focusWidget(), list);
    const CheckListModel &problems = panel->problems();
    int line = -1;
    for (int row = 0; row < problems.rowCount() && line == -1; ++row) {
        if (int(problems.item(row).kind) == kind)
            line = row;
    }
    QVERIFY2(line != -1, qPrintable(problems.summary()));
    const CheckItem problem = problems.item(line);
    QCOMPARE(problems.index(line, 0).data().toString(), CheckItem::levelText(problem.level));

    const QRect cell = list->visualRect(problems.index(line, 1));
    // The two clicks of a double click, as a mouse gives them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->currentIndex().row(), line);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());

    QCOMPARE(named<QToolBox>("AdvNavBar1")->currentIndex(), int(TfrmMain::PanelContent));
    QVERIFY(named(page)->isVisible());
    QCOMPARE(c().focusedData().Kind, nodeKind);
    QCOMPARE(c().focusedData().ID, nodeKey);
    if (rowKind != -1) {
        const RQuestionTreeRow row = c().questionTree().row(c().focusedRow());
        QCOMPARE(row.RowKind, rowKind);
        QCOMPARE(row.RowID, rowKey);
    }
    switch (CheckItem::Kind(kind)) {
    case CheckItem::Kind::Scale:
        QCOMPARE(named<ScalesPage>("pnlContent_motivation")->currentRow(), c().scaleRowOf(problem.key));
        QVERIFY(c().scaleRowOf(problem.key) != -1);
        break;
    case CheckItem::Kind::Interpretation:
        QVERIFY(named<TargetPage>("pnlContent_target")->interpretationsShown());
        QCOMPARE(named<TargetPage>("pnlContent_target")->currentInterpretationRow(), c().interpretationRowOf(problem.key));
        break;
    case CheckItem::Kind::Comparison:
        QVERIFY(!named<TargetPage>("pnlContent_target")->interpretationsShown());
        QCOMPARE(c().comparisonTree().item(c().comparisonSelection().currentIndex()).ComparsionID, problem.key);
        break;
    default:
        break;
    }
    // Enter on a line does the same as the double click.
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelScheme);
    list->setFocus();
    list->setCurrentIndex(problems.index(line, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(named<QToolBox>("AdvNavBar1")->currentIndex(), int(TfrmMain::PanelContent));
    QCOMPARE(c().focusedData().ID, nodeKey);
    QVERIFY(prompts().asked.isEmpty());

    // Escape closes the panel from its list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
}


// A document may bring jumps to groups it lacks: once it is in, the author sees what the check
// finds, without asking for it.
void TestSafetyNet::importShowsWhatTheCheckFinds()
{
    const QString doc = QStringLiteral(KV_TEST_DATA "/import/danglingjump.xml");

    auto *panel = named<CheckPanel>("pnlCheck");
    QVERIFY(!panel->isVisible());
    prompts().openFiles << doc;
    prompts().confirmations << true;
    named<QAction>("btnImport")->trigger();
    QCOMPARE(prompts().ofKind("error"), QStringList{});
    QCOMPARE(named<QStatusBar>("StatusBar1")->currentMessage(), QStringLiteral("Проверка: ошибок 1, предупреждений 0"));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->problems().rowCount(), 1);
    QVERIFY(panel->problems().item(0).message.contains(QStringLiteral("9999")));
}

// The copies sit behind the settings button's menu; a damaged one is shown greyed and cannot be
// chosen, a sound one comes back into the open editor.
void TestSafetyNet::restoreFromACopyOfferedBesideTheSettings()
{
    const int motivations = c().schemeTree().rowCount();
    const QString sound = DatabaseBackup(c().database(), [] { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); }).make();
    const QString damaged = DatabaseBackup(c().database(), [] { return QDateTime(QDate(2026, 12, 2), QTime(9, 0)); }).make();
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(512);
    }
    c().focusNode(node(1, 1));
    prompts().confirmations << true;
    named<QAction>("AdvToolBarButton1")->trigger();
    QCOMPARE(c().schemeTree().rowCount(), motivations - 1);

    auto *setup = named<QToolButton>("btnSetup");
    QVERIFY(setup->menu());
    QVERIFY(setup->menu()->actions().contains(named<QAction>("btnRestore")));

    QStringList rows;
    bool damagedSelectable = true;
    const auto dialog = ModalDialogScript::expect<TfrmRestoreBackup>(QStringLiteral("frmRestoreBackup"), [&](TfrmRestoreBackup *shown) {
        auto *list = shown->findChild<QTreeWidget *>(QStringLiteral("lvCopies"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(2).left(10);
        damagedSelectable = list->topLevelItem(0)->flags() & Qt::ItemIsEnabled;
        // The sound copy is the one offered; Enter takes it. The key goes where the author's
        // focus is: in the list, not in the scheme tree behind, whose Enter opens properties.
        QCOMPARE(list->currentItem(), list->topLevelItem(1));
        QApplication::setActiveWindow(shown);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    });
    prompts().confirmations << true;
    named<QAction>("btnRestore")->trigger();
    QVERIFY(dialog->verifyShown());
    QCOMPARE(rows, (QStringList{"02.12.2026 09:00:00|повреждена", "01.12.2026 09:00:00|мотиваций "}));
    QVERIFY(!damagedSelectable);
    QCOMPARE(prompts().ofKind("error"), QStringList{});
    QCOMPARE(c().schemeTree().rowCount(), motivations);
    QVERIFY(node(1, 1).isValid());
    QVERIFY(!named<QAction>("btnUndo")->isEnabled());
}

// The scheme tree takes the keys the question tree takes.
void TestSafetyNet::schemeTreeKeys()
{
    const auto count = [this](const char *table) {
        return TestFolder::rows(folder().databasePath(), QByteArray("select count(*) from ") + table).value(0).toInt();
    };
    const int motivations = count("motivations");
    const int targets = count("targets");

    c().focusNode(node(1, 1));
    prompts().inputs << QStringLiteral("Рядом");
    press(Qt::Key_Insert, Qt::NoModifier);
    QCOMPARE(count("motivations"), motivations + 1);

    c().focusNode(node(1, 1));
    prompts().inputs << QStringLiteral("Внутри");
    press(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(count("targets"), targets + 1);
    QCOMPARE(c().focusedData().Kind, int(SchemeNodeData::Target));

    c().focusNode(node(3, 100));
    prompts().inputs << QStringLiteral("Новое имя");
    press(Qt::Key_F2, Qt::NoModifier);
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcGroupText from groups where iGroupID = 100"),
             QStringList{"Новое имя"});

    c().focusNode(node(3, 101));
    prompts().confirmations << true;
    press(Qt::Key_Delete, Qt::NoModifier);
    QVERIFY(!node(3, 101).isValid());

    // Enter opens a motivation's properties; on a group it changes nothing.
    c().focusNode(node(1, 2));
    const auto dialog = ModalDialogScript::expect<QDialog>(QStringLiteral("frmEditMotivationProp"), [](QDialog *shown) {
        shown->reject();
    });
    press(Qt::Key_Return, Qt::NoModifier);
    QVERIFY(dialog->verifyShown());
    c().focusNode(node(3, 100));
    const QStringList asked = prompts().asked;
    press(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(prompts().asked, asked);
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

// The author works with branches open in both trees; taking a step back and making it again
// leaves every branch as it was.
void TestSafetyNet::undoAndRedoKeepTheOpenBranches()
{
    auto *navigation = named<QToolBox>("AdvNavBar1");
    auto *scheme = named<QTreeView>("vst");
    auto *questions = named<QTreeView>("vdtQEditor");
    QCOMPARE(scheme->model(), &c().schemeTree());
    const QList<QPair<int, int>> open{{1, 1}, {2, 10}, {1, 2}, {2, 20}};
    for (const auto &[kind, id] : open)
        scheme->expand(node(kind, id));
    scheme->collapse(node(2, 11));
    navigation->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(node(3, 100));
    const auto list = [this] { return c().questionTree().findRow(RQuestionTreeRow::List, 1002); };
    QVERIFY(list().isValid());
    questions->expand(list());
    // The branches as "id+" (open) or "id-"; the list's on the page of group 100.
    const auto branches = [&] {
        QStringList shown;
        for (const auto &[kind, id] : open)
            shown << QString::number(id) + (scheme->isExpanded(node(kind, id)) ? "+" : "-");
        shown << QStringLiteral("11") + (scheme->isExpanded(node(2, 11)) ? "+" : "-");
        if (c().LoadedGroupID() == 100)
            shown << QStringLiteral("list") + (questions->isExpanded(list()) ? "+" : "-");
        return shown.join(' ');
    };
    QCOMPARE(branches(), QStringLiteral("1+ 10+ 2+ 20+ 11- list+"));

    // Each edit: where the author stands (the question tree shows one group's rows, opened
    // afresh), then the edit itself.
    struct Edit
    {
        const char *name;
        NavPanel panel;
        std::function<void()> place;
        std::function<void()> make;
    };
    const QList<Edit> edits{
        {"motivation added", TfrmMain::PanelScheme, [&] { c().focusNode(node(1, 1)); }, [&] {
             prompts().inputs << QStringLiteral("Новая");
             press(Qt::Key_Insert, Qt::NoModifier);
         }},
        {"group renamed", TfrmMain::PanelScheme, [&] { c().focusNode(node(3, 100)); }, [&] {
             prompts().inputs << QStringLiteral("Новое имя");
             press(Qt::Key_F2, Qt::NoModifier);
         }},
        {"group deleted", TfrmMain::PanelScheme, [&] { c().focusNode(node(3, 101)); }, [&] {
             prompts().confirmations << true;
             press(Qt::Key_Delete, Qt::NoModifier);
         }},
        {"question deleted", TfrmMain::PanelContent,
         [&] {
             c().focusNode(node(3, 100));
             questions->expand(list());
             c().questionSelection().setCurrentIndex(c().questionTree().findRow(RQuestionTreeRow::Question, 1000),
                                                     QItemSelectionModel::ClearAndSelect);
         },
         [&] {
             prompts().confirmations << true;
             emit window().findChild<QuestionEditorPane *>()->deleteRequested();
         }},
    };
    for (const Edit &edit : edits) {
        navigation->setCurrentIndex(edit.panel);
        edit.place();
        const int asked = prompts().asked.size();
        const QString before = branches();
        edit.make();
        QVERIFY2(prompts().asked.size() > asked, edit.name);
        QCOMPARE(branches(), before);
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(branches() == before, qPrintable(QStringLiteral("undo of %1: %2").arg(edit.name, branches())));
        press(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(branches() == before, qPrintable(QStringLiteral("redo of %1: %2").arg(edit.name, branches())));
        press(Qt::Key_Z, Qt::ControlModifier);
    }
    QVERIFY(prompts().ofKind("commandError").isEmpty());
}

void TestSafetyNet::anotherProgramsCommitIsShown_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("the window is activated") << QStringLiteral("activated");
    QTest::newRow("the editor is idle") << QStringLiteral("idle");
    QTest::newRow("a command is given") << QStringLiteral("command");
}

// A script commits while the editor is open: the window shows the content as it is now, with the
// branches the author had open still open and the node he stood on still focused, and says why.
void TestSafetyNet::anotherProgramsCommitIsShown()
{
    QFETCH(QString, when);
    auto *tree = named<QTreeView>("vst");
    tree->expand(node(1, 1));
    tree->expand(node(2, 10));
    tree->setCurrentIndex(node(3, 100));
    auto *status = named<QStatusBar>("StatusBar1");
    status->clearMessage();

    TestFolder::exec(folder().databasePath(),
                     "insert into motivations (iMotivationID, vcMotivationText) values (3, 'M3 из скрипта');"
                     "update groups set vcGroupText = 'G100 из скрипта' where iGroupID = 100");
    const QString message = QStringLiteral("База данных изменена другой программой — содержимое перечитано");
    if (when == QLatin1String("activated")) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window(), &activate);
        QCOMPARE(status->currentMessage(), message);
    } else if (when == QLatin1String("idle")) {
        QTRY_COMPARE_WITH_TIMEOUT(status->currentMessage(), message, 5000);
    } else {
        // The check's command reads what is stored now instead of running on the old content.
        named<QAction>("btnCheck")->trigger();
        QCOMPARE(status->currentMessage(), message);
        QVERIFY(named<CheckPanel>("pnlCheck")->isHidden());
    }

    QCOMPARE(node(1, 3).data().toString(), QStringLiteral("M3 из скрипта"));
    QVERIFY(tree->isExpanded(node(1, 1)));
    QVERIFY(tree->isExpanded(node(2, 10)));
    QVERIFY(!tree->isExpanded(node(1, 2)));
    QCOMPARE(tree->currentIndex(), node(3, 100));
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("G100 из скрипта"));
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());
}

// A script commits while a command's dialog is open: nothing is read again in the middle of the
// command, however long the dialog stays; the command's write is then refused, and the window
// reads the content again instead of storing the dialog over it.
void TestSafetyNet::aChangeWhileADialogIsOpenWaitsAndRefusesItsWrite()
{
    auto *status = named<QStatusBar>("StatusBar1");
    status->clearMessage();
    c().focusNode(node(1, 2));
    const QString message = QStringLiteral("База данных изменена другой программой — содержимое перечитано");
    const auto script = ModalDialogScript::expect<TfrmEditMotivationProp>(QStringLiteral("frmEditMotivationProp"),
                                                                          [&](QWidget *dialog) {
        TestFolder::exec(folder().databasePath(), "update motivations set vcMotivationText = 'M1 из скрипта' "
                                                   "where iMotivationID = 1");
        QTest::qWait(ExternalChangeWatcher::IdleInterval + 500);
        QVERIFY(status->currentMessage().isEmpty());
        QCOMPARE(c().schemeTree().nodeData(node(1, 1)).Caption, QStringLiteral("M1"));
        dialog->findChild<QLineEdit *>("edtMotivationCaption")->setText("Вторая");
        dialog->findChild<QPushButton *>("BitBtn3")->click();
    });
    named<QAction>("AdvToolBarButton9")->trigger();
    QVERIFY(script->verifyShown());
    QCOMPARE(status->currentMessage(), message);
    QCOMPARE(TestFolder::rows(folder().databasePath(), "select vcMotivationText from motivations order by 1"),
             (QStringList{"M1 из скрипта", "M2"}));
    QCOMPARE(c().schemeTree().nodeData(node(1, 1)).Caption, QStringLiteral("M1 из скрипта"));
    QCOMPARE(c().focusedNode(), node(1, 2));
    QCOMPARE(prompts().ofKind(QStringLiteral("error")), QStringList());
}

// While the window has the database open, a script that writes finds the editor's process.
void TestSafetyNet::theOpenDatabaseIsLockedForScripts()
{
    QCOMPARE(DatabaseLock::holder(folder().databasePath()), std::optional<qint64>(QCoreApplication::applicationPid()));
    closeMainWindow();
    QCOMPARE(DatabaseLock::holder(folder().databasePath()), std::nullopt);
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestSafetyNet)
#include "tst_safetynet.moc"
