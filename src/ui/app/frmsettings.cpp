#include "ui/app/frmsettings.h"
#include "ui_frmsettings.h"

#include "ui/common/dialogstyle.h"
#include "ui/app/passwordmaskstyle.h"

#include <QPointer>

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSettings>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSettings"));
    DialogStyle::applyFixedDialog(this, QSize(648, 223));
    PasswordMaskStyle::apply(ui->edtFTPPassword);
}

TfrmSettings::~TfrmSettings() = default;

bool TfrmSettings::edit(SettingsDialogState &state)
{
    ui->edtFTPServer->setText(state.FTPServer);
    ui->edtFTPLogin->setText(state.FTPLogin);
    ui->edtFTPPassword->setText(state.FTPPassword);
    ui->edtFTPPath->setText(state.FTPPath);
    ui->seKeptCopies->setValue(state.KeptCopies);
    if (exec() != QDialog::Accepted)
        return false;
    state.FTPServer = ui->edtFTPServer->text();
    state.FTPLogin = ui->edtFTPLogin->text();
    state.FTPPassword = ui->edtFTPPassword->text();
    state.FTPPath = ui->edtFTPPath->text();
    state.KeptCopies = ui->seKeptCopies->value();
    return true;
}

SettingsEditor TfrmSettings::editor(QWidget *parent)
{
    return [owner = QPointer<QWidget>(parent)](SettingsDialogState &state) {
        TfrmSettings dialog(owner);
        return dialog.edit(state);
    };
}
