/*
 * Joins a group's properties panel to its question pane and tracks whether the properties hold
 * unstored edits. The panel's edited signal raises m_edited; showing a state or asking for a save
 * lowers it. The page stores nothing itself but sends the values out in saveRequested.
 */
#include "ui/scheme/groupcontentpage.h"
#include "ui_groupcontentpage.h"

#include "core/communities/groupcommunities.h"
#include "core/scheme/grouppage.h"


GroupContentPage::GroupContentPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::GroupContentPage>())
{
    ui->setupUi(this);
    connect(ui->Panel3, &GroupPropertiesPanel::saveRequested, this, &GroupContentPage::requestSave);
    connect(ui->Panel3, &GroupPropertiesPanel::communityTreeRequested, this, &GroupContentPage::communityTreeRequested);
    connect(ui->Panel3, &GroupPropertiesPanel::communityChosen, this, &GroupContentPage::communityChosen);
    connect(ui->Panel3, &GroupPropertiesPanel::edited, this, [this] { m_edited = true; });
}

void GroupContentPage::requestSave()
{
    // Every save stores all three values, so nothing is left pending after it.
    m_edited = false;
    // The flag is already down here, so a slot that calls storeEdits() during this signal does not
    // ask for a second save.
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

// Overwrites whatever was typed, so edits worth keeping must go through storeEdits() first.
void GroupContentPage::showProperties(const GroupPageState &state)
{
    ui->Panel3->showState(state);
    m_edited = false;
}

bool GroupContentPage::shows(const GroupPageState &state) const
{
    return ui->Panel3->shows(state);
}

CommunityComboState GroupContentPage::communityCombo() const
{
    return ui->Panel3->communityCombo();
}

void GroupContentPage::showCommunityCombo(const CommunityComboState &combo)
{
    ui->Panel3->showCommunityCombo(combo);
}
