#include "ui/publish/frmdoexport.h"
#include "ui_frmdoexport.h"

#include "ui/app/dialogstyle.h"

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

bool ExecuteExportDialog(bool &putToFtp, QWidget *parent)
{
    TfrmDoExport dialog(parent);
    dialog.ui->CheckBox1->setChecked(putToFtp);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    putToFtp = dialog.ui->CheckBox1->isChecked();
    return confirmed;
}
