#include "ui/scheme/groupcontentpage.h"
#include "ui_groupcontentpage.h"

#include "core/scheme/grouppage.h"

GroupContentPage::GroupContentPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::GroupContentPage>())
{
    ui->setupUi(this);
    connect(ui->Panel3, &GroupPropertiesPanel::saveRequested, this, [this] {
        Q_EMIT saveRequested(ui->Panel3->title(), ui->Panel3->instruction(), ui->Panel3->canExit());
    });
}

GroupContentPage::~GroupContentPage() = default;

void GroupContentPage::setPropertiesVisible(bool visible)
{
    ui->Panel3->setVisible(visible);
}

void GroupContentPage::showProperties(const GroupPageState &state)
{
    ui->Panel3->showState(state);
}
