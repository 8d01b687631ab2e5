#pragma once

#include "publish/exportsettingsstore.h"
#include "shell/workspace.h"

#include <QMainWindow>
#include <memory>

class Prompts;
class QAction;
class QListWidget;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolBox;
class QTreeView;

// The editor's one main window: toolbar on top, the navigation bar on the left, and the client
// area on the right where exactly one page is visible at a time.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // folder: where the database, the export folder and the rest live (the executable's folder
    // in the program, a scratch folder in tests).
    TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore = ExportSettingsStore(),
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    TMotivationController *Controller() const { return m_workspace.Controller(); }
    Workspace &workspace() { return m_workspace; }
    const QString &DatabasePath() const { return m_workspace.DatabasePath; }
    const QString &ExportFolder() const { return m_workspace.ExportFolder; }

    // Set by the start-up sequence when the editor was started with "/import"; the first show
    // takes it.
    bool ImportOnShow = false;

    void LoadSettings();
    void SaveSettings();

    // Toolbar commands.
    void btnSetupClick();

    // The import command; runs from the first show when ImportOnShow was set.
    void btnImportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildToolbar();
    void buildNavigationBar();
    void buildPages();
    QAction *addToolButton(const QString &name, const QString &caption, int icon);
    QWidget *makePage(const QString &name);

    void FormCreate();
    void FormShow();
    void FormDestroy();

    Workspace m_workspace;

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

    QWidget *pnlScheme = nullptr;
    QWidget *pnlContent_motivation = nullptr;
    QWidget *pnlContent_target = nullptr;
    QWidget *pnlContent_group = nullptr;
    QWidget *pnlFuncEditor = nullptr;
    QWidget *pnlQuestionTypes = nullptr;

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
