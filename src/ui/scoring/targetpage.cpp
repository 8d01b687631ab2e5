#include "ui/scoring/targetpage.h"
#include "ui_targetpage.h"

TargetPage::TargetPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TargetPage>())
{
    ui->setupUi(this);
    connect(ui->PageControl2, &QTabWidget::currentChanged, this, &TargetPage::tabChanged);
}

TargetPage::~TargetPage() = default;

bool TargetPage::interpretationsShown() const
{
    return ui->PageControl2->currentWidget() == ui->interpretationsTab;
}
