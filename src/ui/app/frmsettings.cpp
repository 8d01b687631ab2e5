/*
 * Fills a modal form from a SettingsDialogState and writes the fields back only when the dialog is
 * accepted, so a cancelled dialog leaves the caller's state untouched. The encryption box is
 * filled in the constructor, before edit looks up an entry in it.
 */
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
    DialogStyle::applyFixedDialog(this, QSize(648, 287));
    PasswordMaskStyle::apply(ui->edtFTPPassword);
    // Each entry carries its enum value as data, so edit finds and reads the choice without
    // relying on captions or list order.
    for (const FtpEncryption encryption : FtpEncryptionNames::all())
        ui->cmbEncryption->addItem(FtpEncryptionNames::caption(encryption), static_cast<int>(encryption));
}

// Defined here because unique_ptr must see the complete Ui::TfrmSettings to delete it.
TfrmSettings::~TfrmSettings() = default;

bool TfrmSettings::edit(SettingsDialogState &state)
{
    ui->edtFTPServer->setText(state.FTPServer);
    ui->edtFTPLogin->setText(state.FTPLogin);
    ui->edtFTPPassword->setText(state.FTPPassword);
    ui->edtFTPPath->setText(state.FTPPath);
    ui->cmbEncryption->setCurrentIndex(ui->cmbEncryption->findData(static_cast<int>(state.encryption)));
    ui->seKeptCopies->setValue(state.KeptCopies);
    ui->edtDatabase->setText(state.databasePath);
    ui->edtDatabase->setToolTip(state.databasePath);
    if (exec() != QDialog::Accepted)
        return false;
    // The database path is shown but not read back.
    state.FTPServer = ui->edtFTPServer->text();
    state.FTPLogin = ui->edtFTPLogin->text();
    state.FTPPassword = ui->edtFTPPassword->text();
    state.FTPPath = ui->edtFTPPath->text();
    state.encryption = static_cast<FtpEncryption>(ui->cmbEncryption->currentData().toInt());
    state.KeptCopies = ui->seKeptCopies->value();
    return true;
}

SettingsEditor TfrmSettings::editor(QWidget *parent)
{
    // If the owner is destroyed before the editor runs, the QPointer is null and the dialog opens
    // without a parent.
    return [owner = QPointer<QWidget>(parent)](SettingsDialogState &state) {
        TfrmSettings dialog(owner);
        return dialog.edit(state);
    };
}
