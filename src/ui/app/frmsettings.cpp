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

void TfrmSettings::showTexts(const QString &server, const QString &login, const QString &password,
                             const QString &path)
{
    ui->edtFTPServer->setText(server);
    ui->edtFTPLogin->setText(login);
    ui->edtFTPPassword->setText(password);
    ui->edtFTPPath->setText(path);
}

void TfrmSettings::readTexts(QString &server, QString &login, QString &password, QString &path) const
{
    server = ui->edtFTPServer->text();
    login = ui->edtFTPLogin->text();
    password = ui->edtFTPPassword->text();
    path = ui->edtFTPPath->text();
}

bool EditExportSettings(QString &server, QString &login, QString &password, QString &path, QWidget *parent)
{
    TfrmSettings dialog(parent);
    dialog.showTexts(server, login, password, path);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.readTexts(server, login, password, path);
    return true;
}
