/*
 * Builds the editors of a group's properties and turns their use into signals. Typing or clicking
 * emits edited, and an event filter on the three editors emits saveRequested when one loses the
 * focus. showState() puts values in and the getters read them back. The community box travels
 * separately as a CommunityComboState and takes no part in edited or shows().
 */
#include "ui/scheme/grouppropertiespanel.h"

#include "core/communities/groupcommunities.h"
#include "core/scheme/grouppage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GroupPropertiesPanel::GroupPropertiesPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    // The height is fixed, so anything added to the grid has to fit into the same 113 pixels.
    setFixedHeight(113);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);

    Label1 = new QLabel(QStringLiteral("Свойства группы"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    grid->addWidget(Label1, 0, 0, 1, 4);

    // The buddy ties a caption to its editor, and Qt's accessibility names the editor after it.
    // The editor must therefore exist before its label is made.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    edtGroupCaption = new QLineEdit(this);
    edtGroupCaption->setObjectName(QStringLiteral("edtGroupCaption"));
    grid->addWidget(label(QStringLiteral("Название"), edtGroupCaption), 1, 0);
    grid->addWidget(edtGroupCaption, 1, 1, 1, 3);

    edtGroupInstruction = new QLineEdit(this);
    edtGroupInstruction->setObjectName(QStringLiteral("edtGroupInstruction"));
    grid->addWidget(label(QStringLiteral("Инструкция"), edtGroupInstruction), 2, 0);
    grid->addWidget(edtGroupInstruction, 2, 1, 1, 3);

    cbGroupCanExit = new QCheckBox(QStringLiteral("Есть возможность выхода из теста"), this);
    cbGroupCanExit->setObjectName(QStringLiteral("cbGroupCanExit"));
    // Under the labels rather than beside them: with the community's row it must fit a page
    // beside the navigation bar on an 800-pixel screen.
    grid->addWidget(cbGroupCanExit, 3, 0, 1, 2);

    cbGroupCommunity = new QComboBox(this);
    cbGroupCommunity->setObjectName(QStringLiteral("cbGroupCommunity"));
    cbGroupCommunity->setEditable(false);
    // A long community name widens the open list, not the page.
    cbGroupCommunity->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width hint comes from these six characters and an icon, whatever
    // the items are.
    cbGroupCommunity->setMinimumContentsLength(6);
    Label3 = label(QStringLiteral("Общность"), cbGroupCommunity);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *communityRow = new QHBoxLayout;
    communityRow->addWidget(Label3);
    communityRow->addWidget(cbGroupCommunity, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Дерево общности"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    communityRow->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &GroupPropertiesPanel::communityTreeRequested);
    // activated comes from the person's choice and not from setCurrentIndex(), so filling the box
    // stays silent. Picking the item already shown emits it too.
    connect(cbGroupCommunity, &QComboBox::activated, this, &GroupPropertiesPanel::communityChosen);
    grid->addLayout(communityRow, 3, 2, 1, 2);

    BitBtn2 = new QPushButton(QStringLiteral("Сохранить"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The button is hidden but still connected, so a click() from code asks for a save.
    BitBtn2->setVisible(false);
    connect(BitBtn2, &QPushButton::clicked, this, &GroupPropertiesPanel::saveRequested);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // textEdited and clicked come from the person. textChanged and toggled would also fire while
    // showState() fills the editors, and would mark untouched values as edited.
    connect(edtGroupCaption, &QLineEdit::textEdited, this, &GroupPropertiesPanel::edited);
    connect(edtGroupInstruction, &QLineEdit::textEdited, this, &GroupPropertiesPanel::edited);
    connect(cbGroupCanExit, &QCheckBox::clicked, this, &GroupPropertiesPanel::edited);

    // The community box and the buttons are not watched, so leaving them asks for no save.
    for (QWidget *editor : {static_cast<QWidget *>(edtGroupCaption), static_cast<QWidget *>(edtGroupInstruction),
                            static_cast<QWidget *>(cbGroupCanExit)})
        editor->installEventFilter(this);
}

bool GroupPropertiesPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving an editor stores the panel; a window losing activation is not leaving it.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        auto *focus = static_cast<QFocusEvent *>(event);
        // Opening a line edit's context menu takes the focus with the popup reason and asks for no
        // save; Tab or a click into another editor does.
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason)
            Q_EMIT saveRequested();
    }
    // The base class lets the event through, so the editor still handles its own focus loss.
    return QWidget::eventFilter(watched, event);
}

void GroupPropertiesPanel::showState(const GroupPageState &state)
{
    edtGroupCaption->setText(state.title);
    edtGroupInstruction->setText(state.instruction);
    cbGroupCanExit->setChecked(state.canExit);
    showCommunityCombo(CommunityComboState{state.communities, state.communityIndex});
}

// Reads the labels back from the box itself; the index is -1 when nothing is chosen.
CommunityComboState GroupPropertiesPanel::communityCombo() const
{
    CommunityComboState combo;
    for (int i = 0; i < cbGroupCommunity->count(); ++i)
        combo.items << cbGroupCommunity->itemText(i);
    combo.index = cbGroupCommunity->currentIndex();
    return combo;
}

void GroupPropertiesPanel::showCommunityCombo(const CommunityComboState &combo)
{
    cbGroupCommunity->clear();
    cbGroupCommunity->addItems(combo.items);
    // Must come last: adding items to an empty box makes Qt choose the first one. An index of -1
    // leaves the box with no choice.
    cbGroupCommunity->setCurrentIndex(combo.index);
}

QString GroupPropertiesPanel::title() const
{
    return edtGroupCaption->text();
}

QString GroupPropertiesPanel::instruction() const
{
    return edtGroupInstruction->text();
}

bool GroupPropertiesPanel::canExit() const
{
    return cbGroupCanExit->isChecked();
}

// An exact comparison, so a changed case or an added space counts as different. The community is
// not compared.
bool GroupPropertiesPanel::shows(const GroupPageState &state) const
{
    return title() == state.title && instruction() == state.instruction && canExit() == state.canExit;
}
