#pragma once

#include "core/publish/exportsettingsstore.h"
#include "core/shell/workspace.h"

#include <QMainWindow>
#include <QModelIndex>
#include <memory>

class DictionaryPage;
class GroupPropertiesPanel;
class OrgChartView;
class Prompts;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolBox;
class QTreeView;

// The editor's one main window: toolbar on top, the navigation bar on the left, and the client
// area on the right where one page is visible at a time. It shows the controller's models and
// forwards commands; the behaviour behind them lives in core.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    enum NavPanel { PanelDictionaries = 0, PanelContent = 1, PanelScheme = 2 };

    // folder: where the database, the export folder and the rest live (the executable's folder
    // in the program, a scratch folder in tests).
    TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore = ExportSettingsStore(),
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    TMotivationController *Controller() const { return m_workspace.Controller(); }
    Workspace &workspace() { return m_workspace; }
    const QString &databasePath() const { return m_workspace.databasePath(); }
    const QString &exportFolder() const { return m_workspace.exportFolder(); }

    // Set by the start-up sequence when the editor was started with "/import"; the first show
    // takes it.
    bool ImportOnShow = false;

    void LoadSettings();
    void SaveSettings();

    // Modes and pages.
    void AdvNavBar1PanelActivate(int oldPanel, int newPanel);
    void ShowDictionaryPage();
    void ShowContentPage(const QModelIndex &node, bool force);
    void SyncChartSelection(const QModelIndex &node);
    void PageControl2Change();
    void FormResize();

    // Commands.
    void btnSetupClick();
    void btnImportClick();
    // The export; report mode when the report asks for the document.
    void AdvToolBarButton6Click(bool reportMode = false);
    void N23Click();
    void addNodeCommand(bool nested, bool fromToolbar);
    void deleteNodeCommand(bool fromToolbar);
    void propertiesCommand();
    void scalesSearchHotKey();

    // The tree's Tag: -1 while the question tree focuses a scheme node, so that the tree's own
    // change handler leaves the content page alone.
    int vstTag = 0;

signals:
    // The scales page's "Поиск", asked for by F3.
    void scalesSearchRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void buildToolbar();
    void buildNavigationBar();
    void buildPages();
    void buildSchemeViews();
    void buildMenus();
    void bindDictionaryPages();
    QAction *addToolButton(const QString &name, const QString &caption, int icon);
    QWidget *makePage(const QString &name);

    void FormCreate();
    void FormShow();
    void FormDestroy();

    void vstChange(const QModelIndex &node);
    void dxChartDblClick();
    void showGroupPage(const QModelIndex &node);
    void showQuestionPage(const QModelIndex &node);
    void saveGroupPage();
    void showEditMenu(const QPoint &globalPos);
    template <typename Command> void command(Command &&run);
    bool schemeModeCommandAllowed(bool fromToolbar) const;

    Workspace m_workspace;
    int m_activePanel = PanelScheme;

public:
    // Controls by their names.
    QWidget *Panel1 = nullptr;
    QToolBar *AdvMainToolBar = nullptr;
    QWidget *pnlLeft = nullptr;
    QToolBox *AdvNavBar1 = nullptr;
    QWidget *AdvNavBarPanel1 = nullptr;
    QWidget *AdvNavBarPanel2 = nullptr;
    QWidget *AdvNavBarPanel3 = nullptr;
    QListWidget *lbDicts = nullptr;
    QTreeView *vst = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *pnlClient = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr;

    QWidget *pnlScheme = nullptr;
    OrgChartView *dxChart = nullptr;
    QWidget *pnlContent_motivation = nullptr;
    QTableView *grScales = nullptr;
    QWidget *pnlContent_target = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *pnlContent_group = nullptr;
    GroupPropertiesPanel *Panel3 = nullptr;
    QWidget *pnlFuncEditor = nullptr;
    QWidget *pnlQuestionTypes = nullptr;
    DictionaryPage *funcEditorPage = nullptr;
    DictionaryPage *questionTypesPage = nullptr;

    QMenu *ppEditTree = nullptr;
    QAction *N21 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QMenu *ppBtnFind = nullptr;
    QAction *N23 = nullptr;
    QAction *hotKeyFindGroup = nullptr;
    QAction *hotKeyFindScale = nullptr;

    QAction *btnBack = nullptr;
    QAction *btnNext = nullptr;
    QAction *btnFind = nullptr;
    QAction *AdvToolBarButton3 = nullptr;
    QAction *AdvToolBarButton2 = nullptr;
    QAction *AdvToolBarButton1 = nullptr;
    QAction *AdvToolBarButton9 = nullptr;
    QAction *AdvToolBarButton4 = nullptr;
    QAction *btnImport = nullptr;
    QAction *btnDocument = nullptr;
    QAction *AdvToolBarButton6 = nullptr;
    QAction *btnSetup = nullptr;
    QAction *AdvToolBarButton8 = nullptr;
};

#include "core/prompts/commandguard.h"

// A command's edge: a database error is shown with its own text and goes no further.
template <typename Command>
void TfrmMain::command(Command &&run)
{
    runCommand(m_workspace.prompts(), std::forward<Command>(run));
}
