#pragma once

#include "core/publish/exportsettingsstore.h"
#include "core/workspace/workspace.h"

#include <QMainWindow>
#include <QModelIndex>
#include <functional>
#include <memory>

struct CheckItem;
class DictionaryPage;
class Prompts;
class QMenu;
struct QuestionDialogs;
class TargetPage;

namespace Ui { class TfrmMain; }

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
    // "Общности": every question by its community identifier.
    void AdvToolBarButton4Click();
    // The export; report mode when the report asks for the document.
    void AdvToolBarButton6Click(bool reportMode = false);
    // "Документ": the HTML report of the latest export, opened in the desktop's browser.
    void btnDocumentClick();
    // Where a finished report goes; the desktop's browser unless a test says otherwise.
    void setReportOpener(std::function<void(const QString &)> open) { m_openReport = std::move(open); }
    void N23Click();
    void addNodeCommand(bool nested, bool fromToolbar);
    void deleteNodeCommand(bool fromToolbar);
    void propertiesCommand();
    void scalesSearchHotKey();
    // "Отменить" and "Повторить": the last edit taken back or made again.
    void historyCommand(bool redo);
    // "Проверка": the problems of the test in the panel under the page.
    void btnCheckClick();
    // Takes the author to the item of a problem (a double click in the panel).
    void gotoProblem(const CheckItem &problem);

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
    void buildToolbar();
    void buildNavigationBar();
    void buildPages();
    void buildMenus();
    void bindScheme();
    void bindQuestionEditor();
    void bindTargetPage();
    void bindComparisons(TargetPage *page);
    void bindDictionaryPages();
    // The scales page: its commands run on the grid's current row and leave it on the row they give.
    void bindScalesPage();
    void bindHistory();
    void updateHistoryActions();
    void scalesCommand(const std::function<int(TMotivationController &, int currentRow)> &run);
    void disableContentCommands();
    // Shows that page of the client area and hides the others.
    void showPage(QWidget *page);

    void FormCreate();
    void FormShow();
    void importOnceOnScreen(int waited);
    void FormDestroy();

    void vstChange(const QModelIndex &node);
    void dxChartDblClick();
    void showGroupPage(const QModelIndex &node);
    void showQuestionPage(const QModelIndex &node);
    void saveGroupPage(const QString &title, const QString &instruction, bool canExit);
    // The group page's community: the tree ("Дерево общности") and the box.
    void BitBtn1Click();
    void cbGroupCommunityChange();
    void showEditMenu(const QPoint &globalPos);
    // A command of the question tree, with the three dialogs it may open over this window.
    void questionCommand(const std::function<void(TMotivationController &, const QuestionDialogs &)> &run);
    // The question tree's focused row moved: a question or list of the group takes the scheme
    // tree along, without the scheme tree showing another page for it.
    void vdtQEditorChange(const QModelIndex &row);
    template <typename Command> void command(Command &&run);
    bool schemeModeCommandAllowed(bool fromToolbar) const;
    // Only ever called once the controller exists: without one, every command that would reach
    // it is disabled (disableContentCommands).
    TMotivationController &controller() const { return *m_workspace.Controller(); }

    std::unique_ptr<Ui::TfrmMain> ui;
    QMenu *m_editMenu = nullptr;
    QMenu *m_findMenu = nullptr;
    DictionaryPage *m_functionsPage = nullptr;
    DictionaryPage *m_questionTypesPage = nullptr;
    Workspace m_workspace;
    int m_activePanel = PanelScheme;
    bool m_savingGroupPage = false;
    bool m_questionSyncing = false;
    std::function<void(const QString &)> m_openReport;
};

#include "core/undo/undoablecommand.h"

// A command's edge: a database error is shown with its own text and goes no further, and what
// the command changed is one step of the edit history.
template <typename Command>
void TfrmMain::command(Command &&run)
{
    runCommand(m_workspace.prompts(), m_workspace.history(), std::forward<Command>(run));
}
