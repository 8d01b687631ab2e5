#include "ui/app/frmmain.h"

#include "ui/app/dialogstyle.h"
#include "ui/app/dictionarypage.h"
#include "ui/app/frmsettings.h"
#include "ui/app/questiontypedelegate.h"
#include "ui/publish/frmdoexport.h"

#include "ui/scheme/grouppropertiespanel.h"
#include "ui/scheme/orgchartview.h"
#include "ui/scheme/schemetreedelegate.h"

#include "core/interchange/testxmlimport.h"
#include "core/prompts/prompts.h"
#include "core/publish/exportcommand.h"
#include "core/scheme/tmotivationcontroller.h"

#include <QAction>
#include <QCoreApplication>
#include <QSqlTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QVBoxLayout *bareColumn(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}

TfrmMain::TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore, QWidget *parent)
    : QMainWindow(parent), m_workspace(prompts, folder, settingsStore)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Квизмара"));
    DialogStyle::applyFont(this);
    resize(968, 679);
    buildLayout();
    FormCreate();
    DialogStyle::centreOnScreen(this);
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::buildLayout()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *column = bareColumn(central);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(37);
    auto *topRow = new QHBoxLayout(Panel1);
    topRow->setContentsMargins(0, 0, 0, 0);
    AdvMainToolBar = new QToolBar(Panel1);
    AdvMainToolBar->setObjectName(QStringLiteral("AdvMainToolBar"));
    AdvMainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AdvMainToolBar->setIconSize(QSize(16, 16));
    // Thirteen captions have to fit the window's 968 pixels, "Выход" included.
    AdvMainToolBar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding: 1px; margin: 0px; }"));
    topRow->addWidget(AdvMainToolBar);
    column->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    column->addWidget(Splitter1, 1);

    pnlLeft = new QWidget(Splitter1);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlClient = new QWidget(Splitter1);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    Splitter1->addWidget(pnlLeft);
    Splitter1->addWidget(pnlClient);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({265, 968 - 265});

    buildToolbar();
    buildNavigationBar();
    buildPages();
    buildMenus();
}

QAction *TfrmMain::addToolButton(const QString &name, const QString &caption, int icon)
{
    QAction *action = AdvMainToolBar->addAction(style()->standardIcon(QStyle::StandardPixmap(icon)), caption);
    action->setObjectName(name);
    if (QWidget *button = AdvMainToolBar->widgetForAction(action))
        button->setObjectName(name);
    return action;
}

void TfrmMain::buildToolbar()
{
    btnBack = addToolButton(QStringLiteral("btnBack"), QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    btnNext = addToolButton(QStringLiteral("btnNext"), QStringLiteral("Вперед"), QStyle::SP_ArrowForward);
    btnFind = addToolButton(QStringLiteral("btnFind"), QStringLiteral("Поиск"), QStyle::SP_FileDialogContentsView);
    AdvToolBarButton3 = addToolButton(QStringLiteral("AdvToolBarButton3"), QStringLiteral("Добавить"), QStyle::SP_FileIcon);
    AdvToolBarButton2 = addToolButton(QStringLiteral("AdvToolBarButton2"), QStringLiteral("Вложить"), QStyle::SP_FileDialogNewFolder);
    AdvToolBarButton1 = addToolButton(QStringLiteral("AdvToolBarButton1"), QStringLiteral("Удалить"), QStyle::SP_TrashIcon);
    AdvToolBarButton9 = addToolButton(QStringLiteral("AdvToolBarButton9"), QStringLiteral("Переименовать"), QStyle::SP_FileDialogDetailedView);
    AdvToolBarButton4 = addToolButton(QStringLiteral("AdvToolBarButton4"), QStringLiteral("Общности"), QStyle::SP_DirLinkIcon);
    btnImport = addToolButton(QStringLiteral("btnImport"), QStringLiteral("Импорт"), QStyle::SP_DialogOpenButton);
    btnDocument = addToolButton(QStringLiteral("btnDocument"), QStringLiteral("Документ"), QStyle::SP_FileDialogInfoView);
    AdvToolBarButton6 = addToolButton(QStringLiteral("AdvToolBarButton6"), QStringLiteral("Экспорт"), QStyle::SP_DialogSaveButton);
    btnSetup = addToolButton(QStringLiteral("btnSetup"), QStringLiteral("Настройки"), QStyle::SP_ComputerIcon);
    AdvToolBarButton8 = addToolButton(QStringLiteral("AdvToolBarButton8"), QStringLiteral("Выход"), QStyle::SP_DialogCloseButton);

    connect(btnFind, &QAction::triggered, this, [this] { N23Click(); });
    connect(AdvToolBarButton3, &QAction::triggered, this, [this] { addNodeCommand(false, true); });
    connect(AdvToolBarButton2, &QAction::triggered, this, [this] { addNodeCommand(true, true); });
    connect(AdvToolBarButton1, &QAction::triggered, this, [this] { deleteNodeCommand(true); });
    connect(AdvToolBarButton9, &QAction::triggered, this, [this] { propertiesCommand(); });
    connect(btnSetup, &QAction::triggered, this, [this] { btnSetupClick(); });
    connect(btnImport, &QAction::triggered, this, [this] { btnImportClick(); });
    connect(AdvToolBarButton6, &QAction::triggered, this, [this] { AdvToolBarButton6Click(); });
    connect(AdvToolBarButton8, &QAction::triggered, this, &QWidget::close);
}

void TfrmMain::buildNavigationBar()
{
    auto *column = bareColumn(pnlLeft);
    AdvNavBar1 = new QToolBox(pnlLeft);
    AdvNavBar1->setObjectName(QStringLiteral("AdvNavBar1"));
    column->addWidget(AdvNavBar1);

    AdvNavBarPanel3 = new QWidget(AdvNavBar1);
    AdvNavBarPanel3->setObjectName(QStringLiteral("AdvNavBarPanel3"));
    lbDicts = new QListWidget(AdvNavBarPanel3);
    lbDicts->setObjectName(QStringLiteral("lbDicts"));
    lbDicts->addItems({QStringLiteral("Функции"), QStringLiteral("Типы вопросов")});
    bareColumn(AdvNavBarPanel3)->addWidget(lbDicts);

    AdvNavBarPanel1 = new QWidget(AdvNavBar1);
    AdvNavBarPanel1->setObjectName(QStringLiteral("AdvNavBarPanel1"));
    bareColumn(AdvNavBarPanel1);

    // The scheme tree starts in the "Схема" panel and moves to "Содержание" with the mode.
    AdvNavBarPanel2 = new QWidget(AdvNavBar1);
    AdvNavBarPanel2->setObjectName(QStringLiteral("AdvNavBarPanel2"));
    vst = new QTreeView(AdvNavBarPanel2);
    vst->setObjectName(QStringLiteral("vst"));
    vst->setHeaderHidden(true);
    vst->setSelectionMode(QAbstractItemView::SingleSelection);
    vst->setSelectionBehavior(QAbstractItemView::SelectRows);
    vst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst->setContextMenuPolicy(Qt::CustomContextMenu);
    vst->setItemDelegate(new SchemeTreeDelegate(vst));
    bareColumn(AdvNavBarPanel2)->addWidget(vst);

    AdvNavBar1->addItem(AdvNavBarPanel3, QStringLiteral("Словари"));
    AdvNavBar1->addItem(AdvNavBarPanel1, QStringLiteral("Содержание"));
    AdvNavBar1->addItem(AdvNavBarPanel2, QStringLiteral("Схема"));
    AdvNavBar1->setCurrentIndex(PanelScheme);

    connect(AdvNavBar1, &QToolBox::currentChanged, this, [this](int panel) {
        const int old = m_activePanel;
        m_activePanel = panel;
        if (old != panel)
            AdvNavBar1PanelActivate(old, panel);
    });
    connect(lbDicts, &QListWidget::itemClicked, this, [this] {
        if (m_activePanel == PanelDictionaries)
            ShowDictionaryPage();
    });
    connect(lbDicts, &QListWidget::currentRowChanged, this, [this] {
        if (m_activePanel == PanelDictionaries)
            ShowDictionaryPage();
    });
}

QWidget *TfrmMain::makePage(const QString &name)
{
    auto *page = new QWidget(pnlClient);
    page->setObjectName(name);
    bareColumn(page);
    return page;
}

void TfrmMain::buildPages()
{
    auto *column = bareColumn(pnlClient);
    pnlScheme = makePage(QStringLiteral("pnlScheme"));
    dxChart = new OrgChartView(pnlScheme);
    dxChart->setObjectName(QStringLiteral("dxChart"));
    pnlScheme->layout()->addWidget(dxChart);

    // The scales and target pages are frames here; their grids fill in with their own commands.
    pnlContent_motivation = makePage(QStringLiteral("pnlContent_motivation"));
    auto *scalesBar = new QToolBar(pnlContent_motivation);
    scalesBar->setObjectName(QStringLiteral("AdvToolBar1"));
    for (const char *caption : {"Добавить", "Править", "Удалить", "Поиск"})
        scalesBar->addAction(QString::fromUtf8(caption));
    pnlContent_motivation->layout()->addWidget(scalesBar);
    grScales = new QTableView(pnlContent_motivation);
    grScales->setObjectName(QStringLiteral("grScales"));
    pnlContent_motivation->layout()->addWidget(grScales);

    pnlContent_target = makePage(QStringLiteral("pnlContent_target"));
    PageControl2 = new QTabWidget(pnlContent_target);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->addTab(new QWidget(PageControl2), QStringLiteral("Интерпретация"));
    PageControl2->addTab(new QWidget(PageControl2), QStringLiteral("Сравнение"));
    PageControl2->setCurrentIndex(0);
    pnlContent_target->layout()->addWidget(PageControl2);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });

    pnlContent_group = makePage(QStringLiteral("pnlContent_group"));
    Panel3 = new GroupPropertiesPanel(pnlContent_group);
    pnlContent_group->layout()->addWidget(Panel3);
    qobject_cast<QVBoxLayout *>(pnlContent_group->layout())->addStretch(1);
    connect(Panel3, &GroupPropertiesPanel::saveRequested, this, [this] { saveGroupPage(); });

    pnlFuncEditor = makePage(QStringLiteral("pnlFuncEditor"));
    funcEditorPage = new DictionaryPage(
        pnlFuncEditor,
        {QStringLiteral("AdvToolBar3"), QStringLiteral("AdvToolBarButton15"), QStringLiteral("AdvToolBarButton20"),
         QStringLiteral("dbgFuncEditor")},
        {{QStringLiteral("vcFunctionName"), QStringLiteral("Функция"), 191},
         {QStringLiteral("vcFunctionCaption"), QStringLiteral("Краткое описание"), 237},
         {QStringLiteral("vcFunctionHelp"), QStringLiteral("Справка"), 215}});

    pnlQuestionTypes = makePage(QStringLiteral("pnlQuestionTypes"));
    questionTypesPage = new DictionaryPage(
        pnlQuestionTypes,
        {QStringLiteral("AdvToolBar5"), QStringLiteral("AdvToolBarButton21"), QStringLiteral("AdvToolBarButton22"),
         QStringLiteral("dbgQuestionTypes")},
        {{QStringLiteral("vcType"), QStringLiteral("Тип вопроса"), 191},
         {QStringLiteral("vcDescr"), QStringLiteral("Описание"), 452}});

    for (QWidget *page : {pnlScheme, pnlContent_motivation, pnlContent_target, pnlContent_group, pnlFuncEditor,
                          pnlQuestionTypes})
        column->addWidget(page, 1);

    StatusBar1 = new QStatusBar(pnlClient);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel0);
    column->addWidget(StatusBar1);
}

void TfrmMain::buildMenus()
{
    ppEditTree = new QMenu(this);
    ppEditTree->setObjectName(QStringLiteral("ppEditTree"));
    N21 = ppEditTree->addAction(QStringLiteral("Свойства"), this, [this] { propertiesCommand(); });
    N21->setObjectName(QStringLiteral("N21"));
    ppEditTree->addSeparator();
    N1 = ppEditTree->addAction(QStringLiteral("Добавить параллельный шаг"), this, [this] { addNodeCommand(false, false); });
    N1->setObjectName(QStringLiteral("N1"));
    N2 = ppEditTree->addAction(QStringLiteral("Добавить вложенный шаг"), this, [this] { addNodeCommand(true, false); });
    N2->setObjectName(QStringLiteral("N2"));
    ppEditTree->addSeparator();
    N3 = ppEditTree->addAction(QStringLiteral("Удалить"), this, [this] { deleteNodeCommand(false); });
    N3->setObjectName(QStringLiteral("N3"));

    ppBtnFind = new QMenu(this);
    ppBtnFind->setObjectName(QStringLiteral("ppBtnFind"));
    N23 = ppBtnFind->addAction(QStringLiteral("Поиск группы"), this, [this] { N23Click(); });
    N23->setObjectName(QStringLiteral("N23"));
    ppBtnFind->addAction(QStringLiteral("Поиск вопроса"));
    btnFind->setMenu(ppBtnFind);
    if (auto *button = qobject_cast<QToolButton *>(AdvMainToolBar->widgetForAction(btnFind)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    // Hot keys that act anywhere in the window.
    hotKeyFindGroup = new QAction(QStringLiteral("Поиск группы"), this);
    hotKeyFindGroup->setObjectName(QStringLiteral("hotKeyFindGroup"));
    hotKeyFindGroup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    hotKeyFindGroup->setShortcutContext(Qt::WindowShortcut);
    connect(hotKeyFindGroup, &QAction::triggered, this, [this] { N23Click(); });
    hotKeyFindScale = new QAction(QStringLiteral("поиск шкалы"), this);
    hotKeyFindScale->setObjectName(QStringLiteral("hotKeyFindScale"));
    hotKeyFindScale->setShortcut(QKeySequence(Qt::Key_F3));
    hotKeyFindScale->setShortcutContext(Qt::WindowShortcut);
    connect(hotKeyFindScale, &QAction::triggered, this, [this] { scalesSearchHotKey(); });
    addAction(hotKeyFindGroup);
    addAction(hotKeyFindScale);

    connect(vst, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The right button selects first, so the menu acts on the node under the pointer.
        const QModelIndex under = vst->indexAt(pos);
        if (under.isValid() && Controller())
            Controller()->focusNode(under);
        showEditMenu(vst->viewport()->mapToGlobal(pos));
    });
    connect(dxChart, &OrgChartView::contextMenuRequested, this, [this](const QPoint &pos) { showEditMenu(pos); });
    connect(dxChart, &OrgChartView::nodeDoubleClicked, this, [this] { dxChartDblClick(); });
}

void TfrmMain::FormCreate()
{
    btnImport->setVisible(false);
    btnBack->setVisible(false);
    btnNext->setVisible(false);

    LoadSettings();
    m_workspace.prepareExportFolder();

    for (QWidget *page : {pnlContent_motivation, pnlContent_target, pnlContent_group, pnlFuncEditor, pnlQuestionTypes})
        page->setVisible(false);

    // A new file that could not be made leaves nothing to load; the window stays usable and closable.
    if (!m_workspace.OpenOrCreateDatabase())
        return;
    if (!m_workspace.InitControllers())
        return;
    bindDictionaryPages();
    questionTypesPage->setCodeDelegate(new QuestionTypeDelegate, QStringLiteral("vcType"));
    buildSchemeViews();

    command([this] {
        Controller()->LoadSchemeTree();
        Controller()->RebuildChart();
        Controller()->ReloadScales();
        Controller()->schemeTree().sortQuestions();
    });
}

void TfrmMain::bindDictionaryPages()
{
    m_workspace.bindDictionaryTables();
    funcEditorPage->setTable(m_workspace.tblFuncEditor());
    questionTypesPage->setTable(m_workspace.tblQuestionTypes());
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
        btnImportClick();
    }
    raise();
    activateWindow();
}

void TfrmMain::FormDestroy()
{
    SaveSettings();
    funcEditorPage->commitOpenEditor();
    questionTypesPage->commitOpenEditor();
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
    TMotivationController *c = Controller();
    const QString path = m_workspace.prompts().openFileName(QStringLiteral("Файлы XML|*.xml"));
    if (c && !path.isEmpty()) {
        // The grids' open statements would keep the tables from being rebuilt.
        funcEditorPage->setTable(nullptr);
        questionTypesPage->setTable(nullptr);
        m_workspace.releaseDictionaryTables();
        TestXmlImport::ImportTestXml(*c, m_workspace.prompts(), path);
        bindDictionaryPages();
        if (pnlFuncEditor->isVisible() || pnlQuestionTypes->isVisible())
            command([&] {
                m_workspace.tblFuncEditor()->select();
                m_workspace.tblQuestionTypes()->select();
            });
    }
    QCoreApplication::processEvents();
}

void TfrmMain::AdvToolBarButton6Click(bool reportMode)
{
    TMotivationController *c = Controller();
    if (!c)
        return;
    command([&] {
        ExportCommand(*c, m_workspace.prompts(), m_workspace.exportFolder(), m_workspace.settings())
            .run(reportMode ? ExportCommand::Mode::Report : ExportCommand::Mode::Export,
                 TfrmDoExport::editor(this));
    });
    raise();
    activateWindow();
}
