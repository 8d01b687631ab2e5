// The target page: its interpretations and its comparisons, under the toolbar both tabs share.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/scoring/comparisonpane.h"
#include "ui/scoring/frmeditcompareelement.h"
#include "ui/scoring/frminterpretation.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/conditiondialog.h"
#include "core/scoring/interpretationdialog.h"
#include "core/scoring/scoringdialogs.h"

#include <QLayout>

// Connects the target page's two tabs to the controller: interpretations in a grid, comparisons in
// a tree pane created here. The shared toolbar's add, edit and delete signals each have a handler
// for both tabs, and each handler first checks which tab is shown, so one press acts on one tab.
// The comparison pane also has signals of its own, which need no such check.
void TfrmMain::bindTargetPage()
{
    TargetPage *page = ui->pnlContent_target;
    page->setInterpretations(&controller().interpretations());
    // Each command hands back the row the grid is to show as current afterwards.
    const auto onInterpretations = [this, page](auto run) {
        // The page and the command are captured by value, since the slot runs long after this
        // function has returned.
        return [this, page, run] {
            if (!page->interpretationsShown())
                return;
            // The current row goes into the command and the row it returns is selected. A command
            // that throws leaves the selection alone.
            command([&] { page->selectInterpretationRow(run(controller(), page->currentInterpretationRow())); });
        };
    };
    connect(page, &TargetPage::addRequested, this, onInterpretations([this](TMotivationController &c, int row) {
                return c.AddInterpretationCommand(row, TfrmInterpretation::editor(this));
            }));
    connect(page, &TargetPage::editRequested, this, onInterpretations([this](TMotivationController &c, int row) {
                return c.EditInterpretationCommand(row, TfrmInterpretation::editor(this));
            }));
    connect(page, &TargetPage::deleteRequested, this, onInterpretations([](TMotivationController &c, int row) {
                return c.DeleteInterpretationCommand(row);
            }));
    bindComparisons(page);
}

// The pane is a child of the comparison area, which therefore deletes it. Its model and selection
// stay with the controller, so the commands find the current comparison there and take no row.
void TfrmMain::bindComparisons(TargetPage *page)
{
    auto *pane = new ComparisonPane(page->comparisonArea());
    page->comparisonArea()->layout()->addWidget(pane);
    pane->setModel(&controller().comparisonTree(), &controller().comparisonSelection());

    // Wraps a controller method that needs dialogs. The set is filled afresh for each command and
    // passed by reference, so it is valid only during the call.
    const auto run = [this](void (TMotivationController::*operation)(const ComparisonDialogs &)) {
        return [this, operation] {
            command([&] {
                TMotivationController &c = controller();
                ComparisonDialogs dialogs;
                // The motivation is read when the dialog opens, not when the slot is connected, so
                // the dialog follows the motivation current at that time.
                dialogs.interpretation = [this, &c](RInterpretationData &item, const QString &caption) {
                    return ExecuteInterpretationDialog(c.database(), item, caption, c.CurrentMotivationID(),
                                                       TfrmInterpretation::editor(this));
                };
                // The condition and its two branches are passed by reference, so the dialog can
                // write its results straight into the operation's strings.
                dialogs.condition = [this](QString &evaluate, QString &yes, QString &no) {
                    return ExecuteConditionDialog(evaluate, yes, no, TfrmEditCompareElement::editor(this));
                };
                (c.*operation)(dialogs);
            });
        };
    };
    const auto add = run(&TMotivationController::AddComparisonCommand);
    const auto edit = run(&TMotivationController::EditComparisonCommand);
    const auto remove = [this] { command([this] { controller().DeleteComparisonCommand(); }); };
    connect(pane, &ComparisonPane::addRequested, this, add);
    // Adding an OR group asks the user nothing, so it goes without the dialogs, as deleting does.
    connect(pane, &ComparisonPane::addOrGroupRequested, this,
            [this] { command([this] { controller().AddOrComparisonCommand(); }); });
    connect(pane, &ComparisonPane::nestRequested, this, run(&TMotivationController::NestComparisonCommand));
    connect(pane, &ComparisonPane::addConditionRequested, this, run(&TMotivationController::AddCompareCommand));
    connect(pane, &ComparisonPane::editRequested, this, edit);
    connect(pane, &ComparisonPane::deleteRequested, this, remove);
    // The toolbar both tabs share acts on this one while it is shown.
    const auto onComparisons = [page](auto action) {
        // The opposite test to the one in bindTargetPage: with the interpretations shown this does
        // nothing, otherwise only this side acts.
        return [page, action] {
            if (!page->interpretationsShown())
                action();
        };
    };
    connect(page, &TargetPage::addRequested, this, onComparisons(add));
    connect(page, &TargetPage::editRequested, this, onComparisons(edit));
    connect(page, &TargetPage::deleteRequested, this, onComparisons(remove));
}
