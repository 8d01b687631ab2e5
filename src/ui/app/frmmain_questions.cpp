// The question tree of the group page: its commands and its place beside the scheme tree.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/communities/communityselection.h"
#include "ui/questions/questiondialogsbinding.h"
#include "ui/questions/questioneditorpane.h"
#include "ui/questions/questiontreeview.h"

#include "core/questions/questiondialogs.h"
#include "core/editor/tmotivationcontroller.h"

// Connects the question pane to the controller and keeps its current row and the scheme tree on
// the same question. Requests that need dialogs go through questionCommand, which builds the
// dialogs and runs the operation inside command(); deleting and moving need none and call the
// controller directly. A change of row in the pane reaches vdtQEditorChange, which focuses the
// matching scheme node without changing the page.
void TfrmMain::bindQuestionEditor()
{
    TMotivationController &c = controller();
    QuestionEditorPane *pane = ui->pnlContent_group->questionPane();
    pane->setModel(&c.questionTree(), &c.questionSelection());

    // Turns a controller method into a slot. The method pointer is captured by value, because the
    // slot outlives this function.
    const auto run = [this](void (TMotivationController::*operation)(const QuestionDialogs &)) {
        return [this, operation] {
            questionCommand([operation](TMotivationController &target, const QuestionDialogs &dialogs) {
                (target.*operation)(dialogs);
            });
        };
    };
    connect(pane, &QuestionEditorPane::addRequested, this, run(&TMotivationController::AddQuestionCommand));
    connect(pane, &QuestionEditorPane::addWithoutTypeRequested, this,
            run(&TMotivationController::AddQuestionWithoutTypeCommand));
    connect(pane, &QuestionEditorPane::nestRequested, this, run(&TMotivationController::NestCommand));
    connect(pane, &QuestionEditorPane::addListRequested, this, run(&TMotivationController::AddListCommand));
    connect(pane, &QuestionEditorPane::editRequested, this, run(&TMotivationController::EditQuestionItemCommand));
    connect(pane, &QuestionEditorPane::deleteRequested, this,
            [this] { command([this] { controller().DeleteQuestionItemCommand(); }); });
    connect(pane, &QuestionEditorPane::moveRequested, this,
            [this](bool up) { command([this, up] { controller().MoveQuestionItem(up); }); });
    connect(&c.questionSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &row) { vdtQEditorChange(row); });
}

// The dialogs are built anew for each command and live only until it ends, so an operation must
// not keep the reference.
void TfrmMain::questionCommand(const std::function<void(TMotivationController &, const QuestionDialogs &)> &run)
{
    command([&] {
        TMotivationController &c = controller();
        const QuestionDialogs dialogs = questionDialogsFor(
            this, c.database(), questionCommunitySelector(this, c.database(), m_workspace.prompts()));
        run(c, dialogs);
    });
}

void TfrmMain::vdtQEditorChange(const QModelIndex &row)
{
    TMotivationController &c = controller();
    const QModelIndex node = c.schemeNodeOfRow(row);
    // Focusing the node may move the question selection again; the flag stops that second round. A
    // row without a scheme node, or one already focused, needs no move.
    if (m_questionSyncing || !node.isValid() || node == c.focusedNode())
        return;
    m_questionSyncing = true;
    const int savedTag = vstTag;
    // Holds vstChange back from showing the page again, while the chart's selection still follows.
    vstTag = -1;
    c.focusNode(node);
    vstTag = savedTag;
    m_questionSyncing = false;
}
