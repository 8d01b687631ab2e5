/*
 * Edits three texts of a condition in a modal window. edit loads them from the state, waits for
 * the window to close and reads them back; editor wraps this for callers that take a function.
 */
#include "ui/scoring/frmeditcompareelement.h"
#include "ui_frmeditcompareelement.h"

#include "ui/common/dialogstyle.h"

#include <QPointer>

TfrmEditCompareElement::TfrmEditCompareElement(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEditCompareElement>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEditCompareElement"));
    DialogStyle::applyFixedDialog(this, QSize(506, 142));
}

TfrmEditCompareElement::~TfrmEditCompareElement() = default;

bool TfrmEditCompareElement::edit(ConditionDialogState &state)
{
    ui->edtEvaluate->setText(state.evaluate);
    ui->edtYes->setText(state.yes);
    ui->edtNo->setText(state.no);
    ui->edtEvaluate->setFocus();

    const bool confirmed = exec() == QDialog::Accepted;
    // This runs after a cancel too, so only the returned flag tells the caller whether the texts
    // were confirmed.
    state.evaluate = ui->edtEvaluate->text();
    state.yes = ui->edtYes->text();
    state.no = ui->edtNo->text();
    return confirmed;
}

ConditionDialogEditor TfrmEditCompareElement::editor(QWidget *parent)
{
    // If the parent is destroyed first, the QPointer turns null and the window opens without a
    // parent.
    return [owner = QPointer<QWidget>(parent)](ConditionDialogState &state) {
        TfrmEditCompareElement window(owner);
        return window.edit(state);
    };
}
