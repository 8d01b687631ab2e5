/*
 * Confirms an export in a modal dialog and asks whether to publish to the FTP server too. edit()
 * copies the state into the check box and back around exec(), and editor() wraps it in a callable
 * that builds a new dialog for each call.
 */
#include "ui/publish/frmdoexport.h"
#include "ui_frmdoexport.h"

#include "ui/common/dialogstyle.h"

#include <QPointer>

TfrmDoExport::TfrmDoExport(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmDoExport>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmDoExport"));
    DialogStyle::applyFont(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    adjustSize();
    setFixedSize(size());
    DialogStyle::centreOnScreen(this);
}

TfrmDoExport::~TfrmDoExport() = default;

bool TfrmDoExport::edit(ExportDialogState &state)
{
    // Without a configured server the box is cleared and disabled, so putToFtp comes back false
    // even if it went in true.
    ui->CheckBox1->setChecked(state.putToFtp && state.serverConfigured);
    ui->CheckBox1->setEnabled(state.serverConfigured);
    ui->CheckBox1->setToolTip(state.serverConfigured
                                  ? QString()
                                  : QStringLiteral("Сервер FTP не задан: укажите его в окне «Настройки»"));
    const bool confirmed = exec() == QDialog::Accepted;
    state.putToFtp = ui->CheckBox1->isChecked();
    return confirmed;
}

ExportDialogEditor TfrmDoExport::editor(QWidget *parent)
{
    // QPointer becomes null when the parent is destroyed, so a later call opens the dialog without
    // a parent.
    return [owner = QPointer<QWidget>(parent)](ExportDialogState &state) {
        TfrmDoExport dialog(owner);
        return dialog.edit(state);
    };
}
