#include "frmmain.h"

#include "dialogstyle.h"
#include "frmsettings.h"

#include "prompts/prompts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

enum NavPanel { PanelDictionaries = 0, PanelContent = 1, PanelScheme = 2 };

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

    connect(btnSetup, &QAction::triggered, this, [this] { btnSetupClick(); });
    connect(btnImport, &QAction::triggered, this, [this] { btnImportClick(); });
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
    bareColumn(AdvNavBarPanel2)->addWidget(vst);

    AdvNavBar1->addItem(AdvNavBarPanel3, QStringLiteral("Словари"));
    AdvNavBar1->addItem(AdvNavBarPanel1, QStringLiteral("Содержание"));
    AdvNavBar1->addItem(AdvNavBarPanel2, QStringLiteral("Схема"));
    AdvNavBar1->setCurrentIndex(PanelScheme);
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
    pnlContent_motivation = makePage(QStringLiteral("pnlContent_motivation"));
    pnlContent_target = makePage(QStringLiteral("pnlContent_target"));
    pnlContent_group = makePage(QStringLiteral("pnlContent_group"));
    pnlFuncEditor = makePage(QStringLiteral("pnlFuncEditor"));
    pnlQuestionTypes = makePage(QStringLiteral("pnlQuestionTypes"));
    for (QWidget *page : {pnlScheme, pnlContent_motivation, pnlContent_target, pnlContent_group, pnlFuncEditor,
                          pnlQuestionTypes})
        column->addWidget(page, 1);

    StatusBar1 = new QStatusBar(pnlClient);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    column->addWidget(StatusBar1);
}

void TfrmMain::FormCreate()
{
    btnImport->setVisible(false);
    btnBack->setVisible(false);
    btnNext->setVisible(false);

    LoadSettings();
    m_workspace.PrepareExportFolder();

    // Only the scheme page shows at start.
    for (QWidget *page : {pnlContent_motivation, pnlContent_target, pnlContent_group, pnlFuncEditor, pnlQuestionTypes})
        page->setVisible(false);

    // A new file that could not be made leaves nothing to load; the window stays usable and closable.
    if (!m_workspace.OpenOrCreateDatabase())
        return;
    m_workspace.InitControllers();
    m_workspace.BindDictionaryTables();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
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
    m_workspace.PostDictionaryEdits();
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
    ExportSettings edited = m_workspace.Settings;
    if (!EditExportSettings(edited.FTPServer, edited.FTPLogin, edited.FTPPassword, edited.FTPPath, this))
        return;
    edited.PutToFTP = m_workspace.Settings.PutToFTP;
    m_workspace.Settings = edited;
    SaveSettings();
}

void TfrmMain::btnImportClick()
{
    // The import itself arrives with the interchange work; until then the command does nothing.
}
