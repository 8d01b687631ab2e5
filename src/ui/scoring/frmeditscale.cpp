/*
 * Edits a scale record in a modal dialog whose visible panel depends on the chosen type. edit
 * copies the record into the widgets, runs the dialog and writes the widgets back only when it is
 * accepted. cbTypeChange keeps the panels in step with the combo box, both on its signal and when
 * called directly.
 */
#include "ui/scoring/frmeditscale.h"
#include "ui_frmeditscale.h"

#include "ui/common/dialogstyle.h"

TfrmEditScale::TfrmEditScale(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEditScale>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEditScale"));
    DialogStyle::applyFixedDialog(this, QSize(395, 285));
    connect(ui->cbType, &QComboBox::currentIndexChanged, this, [this] { cbTypeChange(); });
    // One panel from the start, as for the type shown.
    cbTypeChange();
}

TfrmEditScale::~TfrmEditScale() = default;

// Reads the type from the combo box itself, so it can be called at any time. A type that maps to
// neither panel leaves both hidden.
void TfrmEditScale::cbTypeChange()
{
    const ScaleDialog::Panel panel = ScaleDialog::panelFor(ui->cbType->currentIndex());
    // Hide first, so the two panels never stand in the same place together.
    ui->pnlRanges->setVisible(false);
    ui->pnlEnumValues->setVisible(false);
    ui->pnlRanges->setVisible(panel == ScaleDialog::RangesPanel);
    ui->pnlEnumValues->setVisible(panel == ScaleDialog::ValuesPanel);
}

bool TfrmEditScale::edit(RScaleData &scale)
{
    ui->edtName->setText(scale.Name);
    ui->edtCaption->setText(scale.Caption);
    ui->cbType->setCurrentIndex(ScaleDialog::typeIndex(scale.ScaleType));
    ui->edtGroup->setText(scale.Group);
    ui->edtHighMin->setText(scale.HighMin);
    ui->edtHighMax->setText(scale.HighMax);
    ui->edtAvgMin->setText(scale.AvgMin);
    ui->edtAvgMax->setText(scale.AvgMax);
    ui->edtLowMin->setText(scale.LowMin);
    ui->edtLowMax->setText(scale.LowMax);
    ui->mValues->setPlainText(scale.ValuesList);
    // The combo box signals only when its index really changes, so a record of the type already
    // shown needs this call.
    cbTypeChange();
    // On cancel the function returns before the first assignment, leaving the caller's record as
    // it was.
    if (exec() != QDialog::Accepted)
        return false;
    scale.Name = ui->edtName->text();
    scale.Caption = ui->edtCaption->text();
    scale.ScaleType = ScaleDialog::typeAt(ui->cbType->currentIndex());
    scale.Group = ui->edtGroup->text();
    scale.HighMin = ui->edtHighMin->text();
    scale.HighMax = ui->edtHighMax->text();
    scale.AvgMin = ui->edtAvgMin->text();
    scale.AvgMax = ui->edtAvgMax->text();
    scale.LowMin = ui->edtLowMin->text();
    scale.LowMax = ui->edtLowMax->text();
    scale.ValuesList = ui->mValues->toPlainText();
    return true;
}

ScaleEditor TfrmEditScale::editor(QWidget *parent)
{
    // The plain parent pointer has to stay valid for as long as the returned function may be
    // called.
    return [parent](RScaleData &scale) {
        TfrmEditScale dialog(parent);
        return dialog.edit(scale);
    };
}
