#include "ui/app/frmsettings.h"
#include "ui_frmsettings.h"

#include "ui/common/dialogstyle.h"
#include "ui/app/passwordmaskstyle.h"

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSettings>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSettings"));
    DialogStyle::applyFixedDialog(this, QSize(648, 223));
    PasswordMaskStyle::apply(ui->edtFTPPassword);
}

TfrmSettings::~TfrmSettings() = default;

bool EditExportSettings(QString &server, QString &login, QString &password, QString &path, QWidget *parent)
{
    TfrmSettings dialog(parent);
    dialog.ui->edtFTPServer->setText(server);
    dialog.ui->edtFTPLogin->setText(login);
    dialog.ui->edtFTPPassword->setText(password);
    dialog.ui->edtFTPPath->setText(path);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    server = dialog.ui->edtFTPServer->text();
    login = dialog.ui->edtFTPLogin->text();
    password = dialog.ui->edtFTPPassword->text();
    path = dialog.ui->edtFTPPath->text();
    return true;
}
