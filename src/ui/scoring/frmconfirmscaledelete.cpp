/*
 * Asks whether a scale may be deleted, showing its name in the title and label and its uses in a
 * text box. confirm fills the widgets and runs the dialog modally; editor wraps that in a function
 * that builds a fresh dialog for each call.
 */
#include "ui/scoring/frmconfirmscaledelete.h"
#include "ui_frmconfirmscaledelete.h"

#include "ui/common/dialogstyle.h"

TfrmConfirmScaleDelete::TfrmConfirmScaleDelete(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConfirmScaleDelete>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConfirmScaleDelete"));
    DialogStyle::applyFixedDialog(this, QSize(505, 414));
}

TfrmConfirmScaleDelete::~TfrmConfirmScaleDelete() = default;

bool TfrmConfirmScaleDelete::confirm(const ScaleDeleteState &state)
{
    const QString quoted = QLatin1Char('"') + state.name + QLatin1Char('"');
    setWindowTitle(QStringLiteral("Удаление шкалы ") + quoted);
    ui->Label1->setText(QStringLiteral("Внимание! Вы собираетесь удалить шкалу ") + quoted
                        + QStringLiteral(", которая используется в следующих вопросах:"));
    ui->Memo1->setPlainText(state.uses.join(QLatin1Char('\n')));
    ui->btnDelete->setFocus();
    // Closing the window or pressing Escape rejects the dialog and so counts as a no.
    return exec() == QDialog::Accepted;
}

ScaleDeleteConfirm TfrmConfirmScaleDelete::editor(QWidget *parent)
{
    // parent is captured as a plain pointer, so it must outlive the returned function.
    return [parent](ScaleDeleteState &state) {
        TfrmConfirmScaleDelete dialog(parent);
        return dialog.confirm(state);
    };
}
