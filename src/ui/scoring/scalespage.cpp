#include "ui/scoring/scalespage.h"
#include "ui_scalespage.h"

#include "core/shell/columnfitting.h"

ScalesPage::ScalesPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ScalesPage>())
{
    ui->setupUi(this);
}

ScalesPage::~ScalesPage() = default;

void ScalesPage::fitColumns()
{
    const QList<int> widths = ColumnFitting::scalesColumns(ui->grScales->width());
    for (int i = 0; i < widths.size(); ++i)
        ui->grScales->setColumnWidth(i, widths[i]);
}
