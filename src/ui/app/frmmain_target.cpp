// The target page: its interpretations and its comparisons, under the toolbar both tabs share.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/scoring/frminterpretation.h"

#include "core/scheme/tmotivationcontroller.h"

void TfrmMain::bindTargetPage()
{
    TargetPage *page = ui->pnlContent_target;
    page->setInterpretations(&controller().interpretations());
    // Each command hands back the row the grid is to show as current afterwards.
    const auto onInterpretations = [this, page](auto run) {
        return [this, page, run] {
            if (!page->interpretationsShown())
                return;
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
}
