#include "ui/scheme/groupcontentpage.h"
#include "ui_groupcontentpage.h"

#include "core/communities/groupcommunities.h"
#include "core/scheme/grouppage.h"

#include <QCheckBox>
#include <QLineEdit>

GroupContentPage::GroupContentPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::GroupContentPage>())
{
    ui->setupUi(this);
    connect(ui->Panel3, &GroupPropertiesPanel::saveRequested, this, &GroupContentPage::requestSave);
    connect(ui->Panel3, &GroupPropertiesPanel::communityTreeRequested, this, &GroupContentPage::communityTreeRequested);
    connect(ui->Panel3, &GroupPropertiesPanel::communityChosen, this, &GroupContentPage::communityChosen);
    const auto edited = [this] { m_edited = true; };
    connect(ui->Panel3->edtGroupCaption, &QLineEdit::textEdited, this, edited);
    connect(ui->Panel3->edtGroupInstruction, &QLineEdit::textEdited, this, edited);
    connect(ui->Panel3->cbGroupCanExit, &QCheckBox::clicked, this, edited);
}

void GroupContentPage::requestSave()
{
    // Every save stores all three values, so nothing is left pending after it.
    m_edited = false;
    Q_EMIT saveRequested(ui->Panel3->title(), ui->Panel3->instruction(), ui->Panel3->canExit());
}

void GroupContentPage::storeEdits()
{
    if (m_edited)
        requestSave();
}

GroupContentPage::~GroupContentPage() = default;

QuestionEditorPane *GroupContentPage::questionPane() const
{
    return ui->questionPane;
}

void GroupContentPage::setPropertiesVisible(bool visible)
{
    ui->Panel3->setVisible(visible);
}

void GroupContentPage::showProperties(const GroupPageState &state)
{
    ui->Panel3->showState(state);
    m_edited = false;
}

CommunityComboState GroupContentPage::communityCombo() const
{
    return ui->Panel3->communityCombo();
}

void GroupContentPage::showCommunityCombo(const CommunityComboState &combo)
{
    ui->Panel3->showCommunityCombo(combo);
}
