/*
 * Connects the signals of the content pages to the controller's commands and runs those commands
 * through the command edge. The constructor wires only the hot key; bind hands the pages the
 * controller's models and connects the rest, so it needs an existing controller. Grid commands
 * take the current row and return the row to select next, while tree commands work with the
 * selection models shared between pane and controller. Dialog editors are made for each command,
 * over the main window.
 */
#include "ui/app/pagecommands.h"
#include "ui_frmmain.h"

#include "ui/app/commandedge.h"
#include "ui/communities/frmcommunitytree.h"
#include "ui/questions/questiondialogsbinding.h"
#include "ui/questions/questioneditorpane.h"
#include "ui/scoring/comparisonpane.h"
#include "ui/scoring/frmconfirmscaledelete.h"
#include "ui/scoring/frmeditcompareelement.h"
#include "ui/scoring/frmeditscale.h"
#include "ui/scoring/frminterpretation.h"
#include "ui/scoring/scalespage.h"
#include "ui/search/fmsearch.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/questions/questiondialogs.h"
#include "core/workspace/workspace.h"
#include "core/workspace/workspaceoperations.h"

#include <QLayout>

PageCommands::PageCommands(Ui::TfrmMain &form, Workspace &workspace, const CommandEdge &edge, QWidget *window)
    : ui(form), m_workspace(workspace), m_edge(edge), m_window(window)
{
    // The hot key can be wired before there is a controller, because its handler asks for one only
    // when a search runs.
    connect(ui.hotKeyFindScale, &QAction::triggered, this, [this] { scalesSearchHotKey(); });
    connect(this, &PageCommands::scalesSearchRequested, this, &PageCommands::scalesSearch);
}

// There must be a controller by the time this is called, as the pointer is not tested. It is
// fetched on each call instead of being stored here.
TMotivationController &PageCommands::controller() const
{
    return *m_workspace.Controller();
}

// Meant to run once: a second call would connect the signals again, so one click would run a
// command twice, and would add a second comparison pane.
void PageCommands::bind()
{
    bindScalesPage();
    bindTargetPage();
    bindGroupPage();
    bindQuestionEditor();
}

void PageCommands::bindScalesPage()
{
    ScalesPage *page = ui.pnlContent_motivation;
    // The page gets a pointer to the controller's own scales, not a copy, so the commands below
    // and the grid work on the same object.
    page->setScales(&controller().scales());
    connect(page, &ScalesPage::addRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.addScaleCommand(row, TfrmEditScale::editor(m_window));
        });
    });
    connect(page, &ScalesPage::editRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.editScaleCommand(row, TfrmEditScale::editor(m_window));
        });
    });
    connect(page, &ScalesPage::deleteRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.deleteScaleCommand(row, TfrmConfirmScaleDelete::editor(m_window));
        });
    });
    connect(page, &ScalesPage::searchRequested, this, &PageCommands::scalesSearch);
}

void PageCommands::scalesSearch()
{
    scalesCommand([this](TMotivationController &c, int row) {
        return c.searchScaleCommand(row, TfmSearch::picker(m_window));
    });
}

// The action may fire while another page is in front; the search is then dropped, since it would
// move a row the user cannot see.
void PageCommands::scalesSearchHotKey()
{
    if (ui.pnlContent_motivation->isVisible())
        Q_EMIT scalesSearchRequested();
}

void PageCommands::scalesCommand(const std::function<int(TMotivationController &, int currentRow)> &run)
{
    ScalesPage *page = ui.pnlContent_motivation;
    // The row is read inside the edge's call, so it is the one current when the command really
    // starts. The lambda refers to locals of this method and is valid only until run returns.
    m_edge.run([&] { page->setCurrentRow(run(controller(), page->currentRow())); });
}

void PageCommands::bindTargetPage()
{
    TargetPage *page = ui.pnlContent_target;
    page->setInterpretations(&controller().interpretations());
    // Each command hands back the row the grid is to show as current afterwards.
    const auto onInterpretations = [this, page](auto run) {
        // The handler outlives this method, so it holds page and command by value; only the inner
        // lambda, used during the call, captures by reference.
        return [this, page, run] {
            // bindComparisons connects the same three page signals with the opposite test. With
            // the comparisons tab shown, a delete request stops here and the comparison is deleted
            // there.
            if (!page->interpretationsShown())
                return;
            m_edge.run([&] { page->selectInterpretationRow(run(controller(), page->currentInterpretationRow())); });
        };
    };
    connect(page, &TargetPage::addRequested, this, onInterpretations([this](TMotivationController &c, int row) {
                return c.addInterpretationCommand(row, TfrmInterpretation::editor(m_window));
            }));
    connect(page, &TargetPage::editRequested, this, onInterpretations([this](TMotivationController &c, int row) {
                return c.editInterpretationCommand(row, TfrmInterpretation::editor(m_window));
            }));
    connect(page, &TargetPage::deleteRequested, this, onInterpretations([](TMotivationController &c, int row) {
                return c.deleteInterpretationCommand(row);
            }));
    bindComparisons(page);
}

void PageCommands::bindComparisons(TargetPage *page)
{
    auto *pane = new ComparisonPane(page->comparisonArea());
    // The area must already have a layout, since it is used without a test. The pane is a child of
    // the area and is deleted with it.
    page->comparisonArea()->layout()->addWidget(pane);
    pane->setModel(&controller().comparisonTree(), &controller().comparisonSelection());

    // Turns a controller method that needs dialogs into a signal handler. The method pointer is
    // copied into the handler, and the dialogs are put together anew on each request.
    const auto run = [this](void (TMotivationController::*operation)(const ComparisonDialogs &)) {
        return [this, operation] {
            m_edge.run([&] {
                (controller().*operation)(WorkspaceOperations::comparisonDialogs(
                    m_workspace, TfrmInterpretation::editor(m_window), TfrmEditCompareElement::editor(m_window)));
            });
        };
    };
    // Kept under names because the pane's own signals and the toolbar shared by the tabs both use
    // them.
    const auto add = run(&TMotivationController::addComparisonCommand);
    const auto edit = run(&TMotivationController::editComparisonCommand);
    // Deleting takes no dialogs, so it does not go through the helper above.
    const auto remove = [this] { m_edge.run([this] { controller().deleteComparisonCommand(); }); };
    connect(pane, &ComparisonPane::addRequested, this, add);
    connect(pane, &ComparisonPane::addOrGroupRequested, this,
            [this] { m_edge.run([this] { controller().addOrComparisonCommand(); }); });
    connect(pane, &ComparisonPane::nestRequested, this, run(&TMotivationController::nestComparisonCommand));
    connect(pane, &ComparisonPane::addConditionRequested, this, run(&TMotivationController::addCompareCommand));
    connect(pane, &ComparisonPane::editRequested, this, edit);
    connect(pane, &ComparisonPane::deleteRequested, this, remove);
    // The toolbar both tabs share acts on this one while it is shown.
    const auto onComparisons = [page](auto action) {
        return [page, action] {
            if (!page->interpretationsShown())
                action();
        };
    };
    connect(page, &TargetPage::addRequested, this, onComparisons(add));
    connect(page, &TargetPage::editRequested, this, onComparisons(edit));
    connect(page, &TargetPage::deleteRequested, this, onComparisons(remove));
}

void PageCommands::bindGroupPage()
{
    GroupContentPage *page = ui.pnlContent_group;
    connect(page, &GroupContentPage::saveRequested, this, &PageCommands::saveGroupPage);
    connect(page, &GroupContentPage::communityTreeRequested, this, &PageCommands::BitBtn1Click);
    connect(page, &GroupContentPage::communityChosen, this, &PageCommands::cbGroupCommunityChange);
    // These callbacks let the controller store the page's pending edits or ask whether there are
    // any. They hold a bare pointer, so the page must live as long as the controller may call
    // them.
    controller().setPageEdits([page] { page->storeEdits(); }, [page] { return page->hasEdits(); });
}

void PageCommands::saveGroupPage(const QString &title, const QString &instruction, bool canExit)
{
    m_edge.run([&] { controller().saveGroupPage(title, instruction, canExit); });
}

void PageCommands::BitBtn1Click()
{
    TMotivationController &c = controller();
    m_edge.run([&] {
        // A working copy: linkThroughTree may alter it, and the page takes it over only when the
        // call gives true. Otherwise the box stays as it was.
        CommunityComboState combo = ui.pnlContent_group->communityCombo();
        if (WorkspaceOperations::groupCommunities(m_workspace)
                .linkThroughTree(c.prompts(), c.CurrentGroupID(), combo, TfrmCommunityTree::chooser(m_window)))
            ui.pnlContent_group->showCommunityCombo(combo);
    });
}

void PageCommands::cbGroupCommunityChange()
{
    TMotivationController &c = controller();
    m_edge.run([&] {
        // The box already shows the user's choice, so it is only stored and nothing is written
        // back to the page.
        WorkspaceOperations::groupCommunities(m_workspace)
            .storeComboChoice(c.CurrentGroupID(), ui.pnlContent_group->communityCombo());
    });
}

void PageCommands::bindQuestionEditor()
{
    TMotivationController &c = controller();
    QuestionEditorPane *pane = ui.pnlContent_group->questionPane();
    pane->setModel(&c.questionTree(), &c.questionSelection());

    // Same pattern as for comparisons, but questionCommand supplies the dialogs.
    const auto run = [this](void (TMotivationController::*operation)(const QuestionDialogs &)) {
        return [this, operation] {
            questionCommand([operation](TMotivationController &target, const QuestionDialogs &dialogs) {
                (target.*operation)(dialogs);
            });
        };
    };
    connect(pane, &QuestionEditorPane::addRequested, this, run(&TMotivationController::addQuestionCommand));
    connect(pane, &QuestionEditorPane::addWithoutTypeRequested, this,
            run(&TMotivationController::addQuestionWithoutTypeCommand));
    connect(pane, &QuestionEditorPane::nestRequested, this, run(&TMotivationController::nestCommand));
    connect(pane, &QuestionEditorPane::addListRequested, this, run(&TMotivationController::addListCommand));
    connect(pane, &QuestionEditorPane::editRequested, this, run(&TMotivationController::editQuestionItemCommand));
    // Deleting and moving need no dialogs and go straight to the edge.
    connect(pane, &QuestionEditorPane::deleteRequested, this,
            [this] { m_edge.run([this] { controller().deleteQuestionItemCommand(); }); });
    connect(pane, &QuestionEditorPane::moveRequested, this,
            [this](bool up) { m_edge.run([this, up] { controller().MoveQuestionItem(up); }); });
}

void PageCommands::questionCommand(const std::function<void(TMotivationController &, const QuestionDialogs &)> &run)
{
    m_edge.run([&] {
        TMotivationController &c = controller();
        // Built from the inside out: the tree chooser feeds the community selector, which goes
        // into the dialog windows, which go into the dialogs. The result is a local passed by
        // reference, so a command must not keep it after returning.
        const QuestionDialogs dialogs = WorkspaceOperations::questionDialogs(
            m_workspace,
            questionDialogWindows(m_window, WorkspaceOperations::questionCommunitySelector(
                                                m_workspace, TfrmCommunityTree::chooser(m_window))));
        run(c, dialogs);
    });
}
