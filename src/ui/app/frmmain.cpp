#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/common/dialogstyle.h"
#include "ui/app/dictionarypage.h"
#include "ui/app/frmsettings.h"
#include "ui/app/questiontypedelegate.h"
#include "ui/communities/frmautocommunitytree.h"
#include "ui/publish/frmdoexport.h"

#include "ui/scheme/schemetreedelegate.h"

#include "core/interchange/testxmlimport.h"
#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/editor/tmotivationcontroller.h"

#include <QCoreApplication>
#include <QMenu>
#include <QScrollArea>
#include <QSqlTableModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <utility>

TfrmMain::TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMain>()), m_workspace(prompts, folder, settingsStore)
{
    // The font first: the controls made by setupUi take it from the window as they are made.
    DialogStyle::applyFont(this);
    ui->setupUi(this);
    buildToolbar();
    buildNavigationBar();
    buildPages();
    buildMenus();
    FormCreate();
    DialogStyle::centreOnScreen(this);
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
    // A button answers to the name of its command, and the keyboard reaches it with Tab.
    for (QAction *action : ui->AdvMainToolBar->actions()) {
        if (QWidget *button = ui->AdvMainToolBar->widgetForAction(action)) {
            button->setObjectName(action->objectName());
            button->setFocusPolicy(Qt::TabFocus);
        }
    }

    connect(ui->btnFind, &QAction::triggered, this, [this] { N23Click(); });
    connect(ui->AdvToolBarButton3, &QAction::triggered, this, [this] { addNodeCommand(false, true); });
    connect(ui->AdvToolBarButton2, &QAction::triggered, this, [this] { addNodeCommand(true, true); });
    connect(ui->AdvToolBarButton1, &QAction::triggered, this, [this] { deleteNodeCommand(true); });
    connect(ui->AdvToolBarButton9, &QAction::triggered, this, [this] { propertiesCommand(); });
    connect(ui->btnSetup, &QAction::triggered, this, [this] { btnSetupClick(); });
    connect(ui->btnImport, &QAction::triggered, this, [this] { btnImportClick(); });
    connect(ui->AdvToolBarButton6, &QAction::triggered, this, [this] { AdvToolBarButton6Click(); });
    connect(ui->btnDocument, &QAction::triggered, this, [this] { btnDocumentClick(); });
    connect(ui->AdvToolBarButton4, &QAction::triggered, this, [this] { AdvToolBarButton4Click(); });
    connect(ui->btnCheck, &QAction::triggered, this, [this] { btnCheckClick(); });
    connect(ui->AdvToolBarButton8, &QAction::triggered, this, &QWidget::close);
}

void TfrmMain::buildNavigationBar()
{
    ui->Splitter1->setSizes({265, width() - 265});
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

    connect(ui->AdvNavBar1, &QToolBox::currentChanged, this, [this](int panel) {
        const int old = m_activePanel;
        m_activePanel = panel;
        if (old != panel)
            AdvNavBar1PanelActivate(old, panel);
    });
    connect(ui->lbDicts, &QListWidget::itemClicked, this, [this] {
        if (m_activePanel == PanelDictionaries)
            ShowDictionaryPage();
    });
    connect(ui->lbDicts, &QListWidget::currentRowChanged, this, [this] {
        if (m_activePanel == PanelDictionaries)
            ShowDictionaryPage();
    });
}

void TfrmMain::buildPages()
{
    m_functionsPage = new DictionaryPage(
        ui->pnlFuncEditor,
        {QStringLiteral("AdvToolBar3"), QStringLiteral("AdvToolBarButton15"), QStringLiteral("AdvToolBarButton20"),
         QStringLiteral("dbgFuncEditor")},
        {{QStringLiteral("vcFunctionName"), QStringLiteral("Функция"), 191},
         {QStringLiteral("vcFunctionCaption"), QStringLiteral("Краткое описание"), 237},
         {QStringLiteral("vcFunctionHelp"), QStringLiteral("Справка"), 215}});
    m_functionsPage->grid()->setAccessibleName(QStringLiteral("Функции"));

    m_questionTypesPage = new DictionaryPage(
        ui->pnlQuestionTypes,
        {QStringLiteral("AdvToolBar5"), QStringLiteral("AdvToolBarButton21"), QStringLiteral("AdvToolBarButton22"),
         QStringLiteral("dbgQuestionTypes")},
        {{QStringLiteral("vcType"), QStringLiteral("Тип вопроса"), 191},
         {QStringLiteral("vcDescr"), QStringLiteral("Описание"), 452}});
    m_questionTypesPage->grid()->setAccessibleName(QStringLiteral("Типы вопросов"));

    ui->StatusBar1->addWidget(ui->StatusPanel0);
}

// The two popup menus are put together here from the form's actions: a form would take a menu
// that is no menu bar's for the window's central widget.
void TfrmMain::buildMenus()
{
    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("ppEditTree"));
    m_editMenu->addAction(ui->N21);
    m_editMenu->addSeparator();
    m_editMenu->addAction(ui->N1);
    m_editMenu->addAction(ui->N2);
    m_editMenu->addSeparator();
    m_editMenu->addAction(ui->N3);
    connect(ui->N21, &QAction::triggered, this, [this] { propertiesCommand(); });
    connect(ui->N1, &QAction::triggered, this, [this] { addNodeCommand(false, false); });
    connect(ui->N2, &QAction::triggered, this, [this] { addNodeCommand(true, false); });
    connect(ui->N3, &QAction::triggered, this, [this] { deleteNodeCommand(false); });

    m_findMenu = new QMenu(this);
    m_findMenu->setObjectName(QStringLiteral("ppBtnFind"));
    m_findMenu->addAction(ui->N23);
    m_findMenu->addAction(QStringLiteral("Поиск вопроса"));
    connect(ui->N23, &QAction::triggered, this, [this] { N23Click(); });
    ui->btnFind->setMenu(m_findMenu);
    if (auto *button = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(ui->btnFind)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    connect(ui->hotKeyFindGroup, &QAction::triggered, this, [this] { N23Click(); });
    connect(ui->hotKeyFindScale, &QAction::triggered, this, [this] { scalesSearchHotKey(); });
}

void TfrmMain::FormCreate()
{
    ui->btnImport->setVisible(false);
    ui->btnBack->setVisible(false);
    ui->btnNext->setVisible(false);

    LoadSettings();
    m_workspace.prepareExportFolder();

    showPage(ui->pnlScheme);

    // A new file that could not be made, or a database the controller cannot work with, leaves
    // nothing to load; the window stays usable and closable.
    if (!m_workspace.OpenOrCreateDatabase() || !m_workspace.InitControllers()) {
        disableContentCommands();
        return;
    }
    bindDictionaryPages();
    m_questionTypesPage->setCodeDelegate(new QuestionTypeDelegate, QStringLiteral("vcType"));
    bindScheme();
    bindScalesPage();
    bindHistory();

    command([this] {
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
    for (QAction *action : {ui->btnUndo, ui->btnRedo, ui->btnCheck, ui->btnFind, ui->AdvToolBarButton3,
                            ui->AdvToolBarButton2, ui->AdvToolBarButton1, ui->AdvToolBarButton9,
                            ui->AdvToolBarButton4, ui->btnImport, ui->btnDocument, ui->AdvToolBarButton6, ui->N21,
                            ui->N1, ui->N2, ui->N3, ui->N23, ui->hotKeyFindGroup, ui->hotKeyFindScale})
        action->setEnabled(false);
    ui->AdvNavBar1->setItemEnabled(PanelDictionaries, false);
    ui->AdvNavBar1->setItemEnabled(PanelContent, false);
}

void TfrmMain::bindDictionaryPages()
{
    m_workspace.bindDictionaryTables();
    m_functionsPage->setTable(m_workspace.tblFuncEditor());
    m_questionTypesPage->setTable(m_workspace.tblQuestionTypes());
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
    if (ImportOnShow) {
        ImportOnShow = false;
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
    if (Controller())
        controller().commitPageEdits();
    SaveSettings();
    m_functionsPage->commitOpenEditor();
    m_questionTypesPage->commitOpenEditor();
    m_workspace.postDictionaryEdits();
}

void TfrmMain::LoadSettings()
{
    m_workspace.LoadSettings();
}

void TfrmMain::SaveSettings()
{
    m_workspace.SaveSettings();
}

void TfrmMain::btnSetupClick()
{
    ExportSettings edited = m_workspace.settings();
    if (!EditExportSettings(edited.FTPServer, edited.FTPLogin, edited.FTPPassword, edited.FTPPath, this))
        return;
    edited.PutToFTP = m_workspace.settings().PutToFTP;
    m_workspace.settings() = edited;
    SaveSettings();
}

void TfrmMain::btnImportClick()
{
    const QString path = m_workspace.prompts().openFileName(QStringLiteral("Файлы XML|*.xml"));
    if (!path.isEmpty()) {
        // The grids' open statements would keep the tables from being rebuilt.
        m_functionsPage->setTable(nullptr);
        m_questionTypesPage->setTable(nullptr);
        m_workspace.releaseDictionaryTables();
        TestXmlImport::ImportTestXml(controller(), m_workspace.prompts(), path);
        bindDictionaryPages();
        if (ui->pnlFuncEditor->isVisible() || ui->pnlQuestionTypes->isVisible())
            command([&] {
                m_workspace.tblFuncEditor()->select();
                m_workspace.tblQuestionTypes()->select();
            });
    }
    QCoreApplication::processEvents();
}

void TfrmMain::AdvToolBarButton4Click()
{
    controller().commitPageEdits();
    // Whatever the window links or unlinks before it is closed is one edit.
    command([this] { ShowAutoCommunities(this, controller().database(), m_workspace.prompts()); });
}

