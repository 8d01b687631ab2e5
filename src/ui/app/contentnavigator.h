#pragma once

#include <QModelIndex>
#include <QObject>

class CommandEdge;
class DictionaryMode;
class TMotivationController;
class Workspace;
struct SchemeRow;
namespace Ui { class TfrmMain; }

// Which page of the main window is shown, and the one place the scheme tree, the org chart and
// the question tree agree on: a node focused in one is focused in the others, each move made
// once. Leaving a page (another node, another mode) stores what the page holds.
class ContentNavigator : public QObject
{
    Q_OBJECT
public:
    ContentNavigator(Ui::TfrmMain &ui, Workspace &workspace, const CommandEdge &edge, DictionaryMode &dictionaries,
                     QObject *parent = nullptr);

    // The views on the controller's models, and the pages following its focus (once there is one).
    void bind();

    // The panel of the navigation bar that is open (NavPanel).
    int activePanel() const { return m_activePanel; }
    // Opens the content mode unless it is open.
    void openContentMode();

    void AdvNavBar1PanelActivate(int oldPanel, int newPanel);
    void ShowContentPage(const QModelIndex &node, bool force);
    void SyncChartSelection(const QModelIndex &node);
    void PageControl2Change();

private:
    void vstChange(const QModelIndex &node);
    void dxChartDblClick();
    void showGroupPage(const QModelIndex &node);
    void showQuestionPage(const QModelIndex &node);
    // The question tree's focused row moved: a question or list of the group takes the scheme
    // tree along, while the group's page stays as it is.
    void vdtQEditorChange(const QModelIndex &row);
    // A change to the shown group made anywhere else shows at once; the page's own save, which
    // stores what the page already shows, leaves it alone.
    void groupChanged(const SchemeRow &row);
    TMotivationController &controller() const;

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    DictionaryMode &m_dictionaries;
    int m_activePanel;
};
