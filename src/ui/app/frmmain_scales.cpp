// The scales page of the main window: its toolbar, the grid's double-click and F3.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/scoring/frmconfirmscaledelete.h"
#include "ui/scoring/frmeditscale.h"
#include "ui/scoring/scalespage.h"
#include "ui/search/fmsearch.h"

#include "core/editor/tmotivationcontroller.h"

// Connects the scales page to the controller's scale commands, each of which opens its dialog over
// the main window. Every request goes through scalesCommand, which passes in the grid's current
// row and selects the row that the command returns.
void TfrmMain::bindScalesPage()
{
    ScalesPage *page = ui->pnlContent_motivation;
    page->setScales(&controller().scales());
    connect(page, &ScalesPage::addRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.AddScaleCommand(row, TfrmEditScale::editor(this));
        });
    });
    connect(page, &ScalesPage::editRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.EditScaleCommand(row, TfrmEditScale::editor(this));
        });
    });
    connect(page, &ScalesPage::deleteRequested, this, [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.DeleteScaleCommand(row, TfrmConfirmScaleDelete::editor(this));
        });
    });
    // Shared by the page's button and the window's scalesSearchRequested signal, so both start
    // from the same current row.
    const auto search = [this] {
        scalesCommand([this](TMotivationController &c, int row) {
            return c.SearchScaleCommand(row, TfmSearch::picker(this));
        });
    };
    connect(page, &ScalesPage::searchRequested, this, search);
    connect(this, &TfrmMain::scalesSearchRequested, this, search);
}

// The row is read before the command runs and set after it returns. If the command throws,
// setCurrentRow is not reached and the grid keeps its row.
void TfrmMain::scalesCommand(const std::function<int(TMotivationController &, int currentRow)> &run)
{
    ScalesPage *page = ui->pnlContent_motivation;
    command([&] { page->setCurrentRow(run(controller(), page->currentRow())); });
}
