#pragma once

#include "core/publish/exportsettingsstore.h"
#include "core/workspace/workspace.h"
#include "ui/app/clientpages.h"

#include <QMainWindow>
#include <QModelIndex>
#include <functional>
#include <memory>

class CommandEdge;
class ContentNavigator;
class DictionaryMode;
class PageCommands;
class Prompts;
class SafetyNetBinder;
class SchemeActions;
class ReuseActions;
struct CheckItem;

namespace Ui { class TfrmMain; }

// The editor's one main window: toolbar on top, the navigation bar on the left, and the client
// area on the right where one page is visible at a time. It arranges the pages and owns the
// parts that work them: the navigator (which page, which node), the dictionaries mode, the
// scheme's actions, the pages' commands and the safety net, all of them running their commands
// through one edge.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    using NavPanel = ::NavPanel;
    static constexpr NavPanel PanelDictionaries = ::PanelDictionaries;
    static constexpr NavPanel PanelContent = ::PanelContent;
    static constexpr NavPanel PanelScheme = ::PanelScheme;

    // folder: where the database, the export folder and the rest live (the executable's folder
    // in the program, a scratch folder in tests).
    TfrmMain(Prompts &prompts, const QString &folder, const ExportSettingsStore &settingsStore = ExportSettingsStore(),
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    TMotivationController *Controller() const { return m_workspace.Controller(); }
    Workspace &workspace() { return m_workspace; }
    const QString &databasePath() const { return m_workspace.databasePath(); }
    const QString &exportFolder() const { return m_workspace.exportFolder(); }

    // Asked by the start-up sequence when the editor was started with "/import"; the first show
    // takes it.
    void setImportOnShow(bool import) { m_importOnShow = import; }
    bool ImportOnShow() const { return m_importOnShow; }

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
    // "Восстановить из копии…" (the menu of "Настройки"): a copy of the database put back.
    void btnRestoreClick();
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
    // "Пробное прохождение": the test taken as a respondent, nothing written.
    void btnWalkClick();
    // Takes the author to the item of a problem (a double click in the panel).
    void gotoProblem(const CheckItem &problem);
    // "Карта переходов": the branching map of the test in a window of its own.
    void btnFlowMapClick();

signals:
    // The scales page's "Поиск", asked for by F3.
    void scalesSearchRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolbar();
    void buildNavigationBar();
    void disableContentCommands();

    void FormCreate();
    void FormShow();
    void importOnceOnScreen(int waited);
    void FormDestroy();
    // The size, place and splitter the window had when it last closed.
    void restorePlacement();

    // Only ever called once the controller exists: without one, every command that would reach
    // it is disabled (disableContentCommands).
    TMotivationController &controller() const { return *m_workspace.Controller(); }

    std::unique_ptr<Ui::TfrmMain> ui;
    Workspace m_workspace;
    std::unique_ptr<CommandEdge> m_edge;
    // The parts go before the workspace and the edge they work with.
    std::unique_ptr<DictionaryMode> m_dictionaries;
    std::unique_ptr<ContentNavigator> m_navigator;
    std::unique_ptr<SchemeActions> m_schemeActions;
    std::unique_ptr<ReuseActions> m_reuseActions;
    std::unique_ptr<PageCommands> m_pageCommands;
    std::unique_ptr<SafetyNetBinder> m_safetyNet;
    QAction *m_btnWalk = nullptr;
    bool m_importOnShow = false;
    std::function<void(const QString &)> m_openReport;
};
