#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/app/commandedge.h"
#include "ui/app/contentnavigator.h"
#include "ui/app/dictionarymode.h"
#include "ui/app/frmabout.h"
#include "ui/app/frmrestorebackup.h"
#include "ui/app/frmsettings.h"
#include "ui/app/pagecommands.h"
#include "ui/app/safetynetbinder.h"
#include "ui/app/reuseactions.h"
#include "ui/app/schemeactions.h"
#include "ui/app/tablecommands.h"
#include "ui/common/captionedtoolbar.h"
#include "ui/common/dialogstyle.h"
#include "ui/communities/frmautocommunitytree.h"
#include "ui/flow/flowmapwindow.h"
#include "ui/flow/walkwindow.h"
#include "ui/scheme/schemetreedelegate.h"

#include "core/check/checkitem.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/flow/walkcontentreader.h"
#include "core/interchange/testxmlimport.h"
#include "core/prompts/prompts.h"

#include <QCoreApplication>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <optional>

#include <utility>

TfrmMain::TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMain>()), m_workspace(prompts, folder, settingsStore),
      m_edge(std::make_unique<CommandEdge>(m_workspace))
{
    // The font first: the controls made by setupUi take it from the window as they are made.
    DialogStyle::applyFont(this);
    ui->setupUi(this);
    buildToolbar();
    buildNavigationBar();
    m_dictionaries = std::make_unique<DictionaryMode>(*ui, m_workspace);
    m_navigator = std::make_unique<ContentNavigator>(*ui, m_workspace, *m_edge, *m_dictionaries);
    m_schemeActions = std::make_unique<SchemeActions>(*ui, m_workspace, *m_edge, *m_navigator, this);
    m_reuseActions = std::make_unique<ReuseActions>(*ui, m_workspace, *m_edge, *m_navigator, this);
    m_pageCommands = std::make_unique<PageCommands>(*ui, m_workspace, *m_edge, this);
    m_safetyNet = std::make_unique<SafetyNetBinder>(*ui, m_workspace, *m_edge, *m_navigator, *m_dictionaries);
    connect(m_pageCommands.get(), &PageCommands::scalesSearchRequested, this, &TfrmMain::scalesSearchRequested);
    FormCreate();
    DialogStyle::centreOnScreen(this);
    restorePlacement();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::buildToolbar()
{
    const std::pair<QAction *, QStyle::StandardPixmap> glyphs[] = {
        {ui->btnBack, QStyle::SP_ArrowBack},
        {ui->btnNext, QStyle::SP_ArrowForward},
        {ui->btnUndo, QStyle::SP_ArrowBack},
        {ui->btnRedo, QStyle::SP_ArrowForward},
        {ui->btnCheck, QStyle::SP_DialogApplyButton},
        {ui->btnFind, QStyle::SP_FileDialogContentsView},
        {ui->AdvToolBarButton3, QStyle::SP_FileIcon},
        {ui->AdvToolBarButton2, QStyle::SP_FileDialogNewFolder},
        {ui->AdvToolBarButton1, QStyle::SP_TrashIcon},
        {ui->AdvToolBarButton9, QStyle::SP_FileDialogDetailedView},
        {ui->AdvToolBarButton4, QStyle::SP_DirLinkIcon},
        {ui->btnImport, QStyle::SP_DialogOpenButton},
        {ui->btnDocument, QStyle::SP_FileDialogInfoView},
        {ui->AdvToolBarButton6, QStyle::SP_DialogSaveButton},
        {ui->btnSetup, QStyle::SP_ComputerIcon},
        {ui->AdvToolBarButton8, QStyle::SP_DialogCloseButton},
    };
    for (const auto &[action, glyph] : glyphs)
        action->setIcon(style()->standardIcon(glyph));
    // The branching map draws what the check's flow rules read: it is on the check button's menu
    // (the toolbar's captions fill the window's width already), and a click on the button itself
    // still checks.
    auto *flowMap = new QAction(QStringLiteral("Карта переходов"), this);
    flowMap->setObjectName(QStringLiteral("btnFlowMap"));
    flowMap->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    connect(flowMap, &QAction::triggered, this, [this] { btnFlowMapClick(); });
    // A button answers to the name of its command, and the keyboard reaches it with Tab.
    for (QAction *action : ui->AdvMainToolBar->actions()) {
        if (QWidget *button = ui->AdvMainToolBar->widgetForAction(action)) {
            button->setObjectName(action->objectName());
            button->setFocusPolicy(Qt::TabFocus);
        }
    }

    connect(ui->btnSetup, &QAction::triggered, this, [this] { btnSetupClick(); });
    // The copies of the database and "О программе" are reached from the settings button's menu:
    // a click on the button itself still opens the settings.
    if (auto *setup = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(ui->btnSetup))) {
        auto *menu = new QMenu(setup);
        menu->addAction(ui->btnRestore);
        menu->addAction(ui->btnAbout);
        setup->setMenu(menu);
        setup->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (auto *check = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(ui->btnCheck))) {
        auto *menu = new QMenu(check);
        menu->addAction(flowMap);
        check->setMenu(menu);
        check->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(ui->btnRestore, &QAction::triggered, this, [this] { btnRestoreClick(); });
    connect(ui->btnAbout, &QAction::triggered, this, [this] {
        TfrmAbout(ProgramInfo::gather(m_workspace.databasePath()), this).exec();
    });
    // The spreadsheet round trip is reached from the export button's menu.
    if (auto *exportButton = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(ui->AdvToolBarButton6))) {
        auto *table = new TableCommands(m_workspace, *m_edge, this);
        auto *menu = new QMenu(exportButton);
        menu->addAction(table->exportAction());
        menu->addAction(table->importAction());
        exportButton->setMenu(menu);
        exportButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(ui->btnImport, &QAction::triggered, this, [this] { btnImportClick(); });
    connect(ui->AdvToolBarButton6, &QAction::triggered, this, [this] { AdvToolBarButton6Click(); });
    connect(ui->btnDocument, &QAction::triggered, this, [this] { btnDocumentClick(); });
    connect(ui->AdvToolBarButton4, &QAction::triggered, this, [this] { AdvToolBarButton4Click(); });
    connect(ui->AdvToolBarButton8, &QAction::triggered, this, &QWidget::close);
    // "Пробное прохождение" looks at the test before it is published, as the check does: it is on
    // the check button's menu (the toolbar's captions fill the window's width already).
    m_btnWalk = new QAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Пробное прохождение"), this);
    m_btnWalk->setObjectName(QStringLiteral("btnWalk"));
    connect(m_btnWalk, &QAction::triggered, this, [this] { btnWalkClick(); });
    if (auto *check = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(ui->btnCheck))) {
        if (!check->menu()) {
            check->setMenu(new QMenu(check));
            check->setPopupMode(QToolButton::MenuButtonPopup);
        }
        check->menu()->addAction(m_btnWalk);
    }
    // The two arrows take no caption: the toolbar's captions fill the window's width already.
    new CaptionedToolbar(ui->AdvMainToolBar, {ui->btnUndo, ui->btnRedo});
}

void TfrmMain::buildNavigationBar()
{
    ui->Splitter1->setSizes({265, width() - 265});
    // A narrower window takes its width from the page, not from the tree beside it.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->vst->setItemDelegate(new SchemeTreeDelegate(ui->vst));
    // Tab goes from the dictionary list to the scheme tree and on to the client area; the first
    // of the two that is shown takes the focus when the window opens, and the tree makes its
    // first node current. The scroll areas that hold the navigation bar's panels are no stops:
    // they would take the focus without showing it.
    QWidget::setTabOrder(ui->lbDicts, ui->vst);
    for (QScrollArea *area : ui->AdvNavBar1->findChildren<QScrollArea *>(Qt::FindDirectChildrenOnly)) {
        area->setFocusPolicy(Qt::NoFocus);
        area->setAccessibleName(ui->AdvNavBar1->itemText(ui->AdvNavBar1->indexOf(area->widget())));
    }
    ui->StatusBar1->addWidget(ui->groupCodePanel);
}

void TfrmMain::FormCreate()
{
    ui->btnImport->setVisible(false);
    ui->btnBack->setVisible(false);
    ui->btnNext->setVisible(false);

    LoadSettings();
    m_workspace.prepareExportFolder();

    showClientPage(*ui, ui->pnlScheme);

    // A new file that could not be made, or a database the controller cannot work with, leaves
    // nothing to load; the window stays usable and closable.
    if (!m_workspace.OpenOrCreateDatabase() || !m_workspace.InitControllers()) {
        disableContentCommands();
        return;
    }
    // What the pages and the grids hold is stored before any command runs.
    m_edge->addPendingEdits([this] { controller().commitPageEdits(); });
    m_edge->addPendingEdits([this] { m_dictionaries->storeEdits(); });
    m_dictionaries->bind();
    m_navigator->bind();
    m_schemeActions->bindViews();
    m_reuseActions->bind();
    m_pageCommands->bind();
    m_safetyNet->bind();

    m_edge->run([this] {
        controller().LoadSchemeTree();
        controller().RebuildChart();
        controller().ReloadScales();
        controller().schemeTree().sortQuestions();
    });
}

void TfrmMain::disableContentCommands()
{
    // Everything but the settings and "Выход" works on the content; the window keeps to the
    // scheme mode it starts in.
    m_btnWalk->setEnabled(false);
    for (QAction *action : {ui->btnUndo, ui->btnRedo, ui->btnCheck, ui->btnFind, ui->AdvToolBarButton3,
                            ui->AdvToolBarButton2, ui->AdvToolBarButton1, ui->AdvToolBarButton9,
                            ui->AdvToolBarButton4, ui->btnImport, ui->btnDocument, ui->AdvToolBarButton6, ui->N21,
                            ui->N1, ui->N2, ui->N3, ui->N23, ui->hotKeyFindGroup, ui->hotKeyFindScale,
                            ui->btnRestore})
        action->setEnabled(false);
    if (auto *flowMap = findChild<QAction *>(QStringLiteral("btnFlowMap")))
        flowMap->setEnabled(false);
    ui->AdvNavBar1->setItemEnabled(PanelDictionaries, false);
    ui->AdvNavBar1->setItemEnabled(PanelContent, false);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmMain::FormShow()
{
    if (m_importOnShow) {
        m_importOnShow = false;
        // The window is shown before its show event returns: the import waits until it is on
        // screen, so the file dialog and the progress window open over it.
        QTimer::singleShot(0, this, [this] { importOnceOnScreen(0); });
    }
    raise();
    activateWindow();
}

void TfrmMain::importOnceOnScreen(int waited)
{
    // A window manager may take a moment to map the window; a second is more than enough.
    if (windowHandle() && !windowHandle()->isExposed() && waited < 40) {
        QTimer::singleShot(25, this, [this, waited] { importOnceOnScreen(waited + 1); });
        return;
    }
    // As the hidden button would run it: not at all without a controller.
    ui->btnImport->trigger();
}

void TfrmMain::FormDestroy()
{
    m_edge->storePendingEdits();
    SaveSettings();
    m_workspace.settingsStore().saveWindowPlacement({saveGeometry(), ui->Splitter1->saveState()});
}

void TfrmMain::restorePlacement()
{
    // Where the author left the window; the window system keeps a place off every screen that
    // is left on it.
    const ExportSettingsStore::WindowPlacement placement = m_workspace.settingsStore().loadWindowPlacement();
    if (!placement.geometry.isEmpty())
        restoreGeometry(placement.geometry);
    if (!placement.splitter.isEmpty())
        ui->Splitter1->restoreState(placement.splitter);
}

void TfrmMain::LoadSettings()
{
    m_workspace.LoadSettings();
}

void TfrmMain::SaveSettings()
{
    m_workspace.SaveSettings();
}

void TfrmMain::FormResize()
{
    ui->pnlContent_motivation->fitColumns();
    m_dictionaries->fitColumns();
}

void TfrmMain::AdvNavBar1PanelActivate(int oldPanel, int newPanel)
{
    m_navigator->AdvNavBar1PanelActivate(oldPanel, newPanel);
}

void TfrmMain::ShowDictionaryPage()
{
    m_dictionaries->ShowDictionaryPage();
}

void TfrmMain::ShowContentPage(const QModelIndex &node, bool force)
{
    m_navigator->ShowContentPage(node, force);
}

void TfrmMain::SyncChartSelection(const QModelIndex &node)
{
    m_navigator->SyncChartSelection(node);
}

void TfrmMain::PageControl2Change()
{
    m_navigator->PageControl2Change();
}

void TfrmMain::N23Click()
{
    m_schemeActions->N23Click();
}

void TfrmMain::addNodeCommand(bool nested, bool fromToolbar)
{
    m_schemeActions->addNodeCommand(nested, fromToolbar);
}

void TfrmMain::deleteNodeCommand(bool fromToolbar)
{
    m_schemeActions->deleteNodeCommand(fromToolbar);
}

void TfrmMain::propertiesCommand()
{
    m_schemeActions->propertiesCommand();
}

void TfrmMain::scalesSearchHotKey()
{
    m_pageCommands->scalesSearchHotKey();
}

void TfrmMain::historyCommand(bool redo)
{
    m_safetyNet->historyCommand(redo);
}

void TfrmMain::btnCheckClick()
{
    m_safetyNet->btnCheckClick();
}

void TfrmMain::btnWalkClick()
{
    WalkCourse course;
    if (!m_edge->runUnrecorded([&] { course = WalkContentReader::read(controller().database()); }))
        return;
    WalkWindow window(course, this);
    window.exec();
}

void TfrmMain::gotoProblem(const CheckItem &problem)
{
    m_safetyNet->gotoProblem(problem);
}

void TfrmMain::btnSetupClick()
{
    if (SettingsDialog::EditExportSettings(m_workspace.settings(), TfrmSettings::editor(this),
                                           m_workspace.databasePath()))
        SaveSettings();
}

void TfrmMain::btnRestoreClick()
{
    m_dictionaries->releaseTables();
    m_edge->runUnrecorded([this] {
        RestoreFromCopy::run(controller(), m_workspace.prompts(), m_workspace.settings().KeptCopies,
                             TfrmRestoreBackup::chooser(this));
    });
    m_dictionaries->bindTables();
    if (ui->pnlFuncEditor->isVisible() || ui->pnlQuestionTypes->isVisible())
        m_edge->run([this] { m_dictionaries->reread(); });
    // A content page whose item the copy lacks shows what is focused now.
    if (!controller().focusedNode().isValid())
        m_navigator->ShowContentPage(QModelIndex(), false);
}

void TfrmMain::btnImportClick()
{
    const QString path = m_workspace.prompts().openFileName(QStringLiteral("Файлы XML|*.xml"));
    if (!path.isEmpty()) {
        m_dictionaries->releaseTables();
        bool imported = false;
        m_edge->runUnrecorded([&] { imported = TestXmlImport::ImportTestXml(controller(), m_workspace.prompts(), path); });
        m_dictionaries->bindTables();
        if (ui->pnlFuncEditor->isVisible() || ui->pnlQuestionTypes->isVisible())
            m_edge->run([this] { m_dictionaries->reread(); });
        if (imported)
            m_safetyNet->checkAfterImport();
    }
    QCoreApplication::processEvents();
}

void TfrmMain::AdvToolBarButton4Click()
{
    // Whatever the window links or unlinks before it is closed is one edit.
    m_edge->run([this] { ShowAutoCommunities(this, m_workspace); });
}

void TfrmMain::btnFlowMapClick()
{
    std::optional<FlowModel> model;
    if (!m_edge->runUnrecorded([&] { model = FlowModel::read(controller().database()); }) || !model)
        return;
    // One map at a time, drawn from the test as it is now.
    if (auto *open = findChild<FlowMapWindow *>(QStringLiteral("frmFlowMap"), Qt::FindDirectChildrenOnly))
        open->close();
    auto *window = new FlowMapWindow(std::move(*model), m_workspace.prompts(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &FlowMapWindow::groupActivated, this, [this](int groupKey, int targetKey) {
        gotoProblem(CheckItem{CheckItem::Level::Error, QString(), CheckItem::Kind::Group, groupKey, targetKey, 0});
    });
    window->show();
    window->raise();
    window->activateWindow();
}
