// The main window's modes, pages and scheme commands.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/app/dictionarypage.h"

#include "ui/communities/frmcommunitytree.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/search/fmsearch.h"

#include "core/communities/groupcommunities.h"
#include "core/scheme/grouppage.h"
#include "core/editor/schemesync.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/search/groupquestionsearch.h"
#include "core/workspace/columnfitting.h"

#include <QMenu>
#include <algorithm>
#include <QSqlTableModel>
#include <QTableView>

// Keeps the scheme tree, the chart and the content pages on one focused node that the controller
// holds. A move in the tree reaches vstChange, which commits the page's edits, shows the page for
// the node's kind and then moves the chart's selection; a move in the chart goes back to the tree
// through SchemeSync. ShowContentPage ignores tree moves outside the content mode unless it is
// forced, and vstTag at -1 keeps the page as it is while code moves the focus itself. The add,
// delete, properties and search commands commit the page's edits before they act.
void TfrmMain::bindScheme()
{
    TMotivationController &c = controller();
    ui->vst->setModel(&c.schemeTree());
    ui->vst->setSelectionModel(&c.schemeSelection());
    ui->dxChart->setModel(&c.chart(), &c.chartSelection());

    // The selection model is watched rather than the view's clicks, so a move made by code, such
    // as a search jump, runs vstChange as well.
    connect(&c.schemeSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { vstChange(current); });
    connect(ui->vst, &QTreeView::expanded, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(controller(), node, true); });
    connect(ui->vst, &QTreeView::collapsed, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(controller(), node, false); });
    connect(&c.chartSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { SchemeSync::focusTreeFromChart(controller(), current); });
    // One chart node can stand for several tree nodes, so each of them is opened or closed. A tree
    // node already in that state raises no signal, which ends the echo through
    // mirrorTreeExpansion.
    connect(&c.chart(), &ChartModel::expandedChanged, this, [this](const QModelIndex &chartNode, bool expanded) {
        for (const QModelIndex &treeNode : SchemeSync::treeNodesOf(controller(), chartNode))
            ui->vst->setExpanded(treeNode, expanded);
    });

    connect(ui->vst, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The right button selects first, so the menu acts on the node under the pointer.
        const QModelIndex under = ui->vst->indexAt(pos);
        // A click on the empty area leaves the focus where it was, and the menu then concerns that
        // node.
        if (under.isValid())
            controller().focusNode(under);
        // The position arrives in the viewport's coordinates, while the menu is opened at a global
        // one.
        showEditMenu(ui->vst->viewport()->mapToGlobal(pos));
    });
    connect(ui->dxChart, &OrgChartView::contextMenuRequested, this, [this](const QPoint &pos) { showEditMenu(pos); });
    connect(ui->dxChart, &OrgChartView::nodeDoubleClicked, this, [this] { dxChartDblClick(); });

    connect(ui->pnlContent_target, &TargetPage::tabChanged, this, [this] { PageControl2Change(); });
    connect(ui->pnlContent_group, &GroupContentPage::saveRequested, this, &TfrmMain::saveGroupPage);
    bindQuestionEditor();
    bindTargetPage();
    connect(ui->pnlContent_group, &GroupContentPage::communityTreeRequested, this, &TfrmMain::BitBtn1Click);
    connect(ui->pnlContent_group, &GroupContentPage::communityChosen, this, &TfrmMain::cbGroupCommunityChange);
    c.setPageEdits([this] { ui->pnlContent_group->storeEdits(); });
    // The page never holds stale fields: a change to its group made anywhere else shows at once.
    connect(&c.notifier(), &SchemeNotifier::rowChanged, this, [this](const SchemeRow &row) {
        // A question shows this same page, so the focused kind must be Group as well as the key
        // matching. The page's own save is left out through m_savingGroupPage.
        const SchemeNodeData shown = controller().focusedData();
        if (!m_savingGroupPage && row.kind == SchemeNodeData::Group && shown.Kind == SchemeNodeData::Group
            && shown.ID == row.key && row.key == controller().CurrentGroupID() && ui->pnlContent_group->isVisible())
            showGroupPage(controller().focusedNode());
    });
    // Nothing is focused until the author picks a node: a view makes its first row current when
    // it takes the focus, unless a current row was set since its last reset.
    const auto noNodeYet = [this] { ui->vst->setCurrentIndex(QModelIndex()); };
    // The view connected its own reset in setModel above, and slots run in the order of
    // connection, so this one finds the view already reset.
    connect(&c.schemeTree(), &QAbstractItemModel::modelReset, this, noNodeYet);
    noNodeYet();
}

void TfrmMain::showPage(QWidget *page)
{
    // The code in the status bar belongs to a shown group page only.
    if (page != ui->pnlContent_group)
        ui->StatusPanel0->clear();
    // Hidden first, so that a page that had the focus hands it on while it is no longer shown.
    for (int i = 0; i < ui->pages->count(); ++i) {
        // A layout item that is a spacer or a nested layout has no widget and is passed over.
        QWidget *other = ui->pages->itemAt(i)->widget();
        if (other && other != page)
            other->setVisible(false);
    }
    page->setVisible(true);
}

void TfrmMain::vstChange(const QModelIndex &node)
{
    // A jump (search, a command) moves the tree without taking the focus from the page's editor.
    controller().commitPageEdits();
    // At -1 the caller has the right page up already, so only the chart follows the move.
    if (vstTag != -1)
        ShowContentPage(node, false);
    SyncChartSelection(node);
}

// Runs in every mode, so the helper is told whether the chart is on screen.
void TfrmMain::SyncChartSelection(const QModelIndex &node)
{
    SchemeSync::SyncChartSelection(controller(), node, ui->pnlScheme->isVisible());
}

// A double-click on a group's node leaves the chart for the content mode; on other kinds it does
// nothing. Both the chart and the tree must have a current node.
void TfrmMain::dxChartDblClick()
{
    TMotivationController &c = controller();
    if (!c.chartSelection().currentIndex().isValid() || !c.focusedNode().isValid())
        return;
    if (SchemeSync::isGroupChartNode(c.chartSelection().currentIndex()))
        ui->AdvNavBar1->setCurrentIndex(PanelContent);
}

// One tree widget serves both the content and the scheme panel: adding it to a panel's layout
// takes it out of the other. Edits are committed first, because the switch may hide the page that
// holds them.
void TfrmMain::AdvNavBar1PanelActivate(int, int newPanel)
{
    controller().commitPageEdits();
    switch (newPanel) {
    case PanelContent:
        ui->AdvNavBarPanel1->layout()->addWidget(ui->vst);
        ui->vst->setVisible(true); // a moved widget would otherwise show only after the event loop turns
        // Forced, so that the page appears whatever m_activePanel holds at this moment.
        ShowContentPage(controller().focusedNode(), true);
        break;
    case PanelScheme:
        ui->AdvNavBarPanel2->layout()->addWidget(ui->vst);
        ui->vst->setVisible(true);
        // A chart that cannot be rebuilt is still shown, as it stands.
        try {
            controller().RebuildChart();
        } catch (const OperationError &) {
        }
        showPage(ui->pnlScheme);
        break;
    case PanelDictionaries: {
        // Only a page of the other modes that is on screen has the dictionaries' pending edits
        // posted and their tables read again.
        QWidget *shown = nullptr;
        // A visible page from this list means that the window is coming from another mode.
        for (QWidget *page : {ui->pnlScheme, static_cast<QWidget *>(ui->pnlContent_motivation),
                              static_cast<QWidget *>(ui->pnlContent_target),
                              static_cast<QWidget *>(ui->pnlContent_group)}) {
            if (page->isVisible()) {
                shown = page;
                break;
            }
        }
        // isVisible is also false while the main window itself is hidden, so an activation before
        // it is shown takes this short path too.
        if (!shown) {
            ShowDictionaryPage();
            break;
        }
        // Text still in an open cell editor must reach its table before the tables are posted. The
        // order matters again below, since select() drops changes that were not submitted.
        m_functionsPage->commitOpenEditor();
        m_questionTypesPage->commitOpenEditor();
        m_workspace.postDictionaryEdits();
        // The page shown is the one chosen in the list, marked as chosen there too.
        ui->lbDicts->setCurrentRow(std::max(ui->lbDicts->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
        ShowDictionaryPage();
        for (QSqlTableModel *table : {m_workspace.tblFuncEditor(), m_workspace.tblQuestionTypes()}) {
            if (table)
                table->select();
        }
        FormResize();
        break;
    }
    }
}

// A row other than 0 or 1, including -1 for no choice, leaves the present page up. The columns are
// fitted afterwards because FormResize skips a dictionary page that is not visible.
void TfrmMain::ShowDictionaryPage()
{
    switch (ui->lbDicts->currentRow()) {
    case 0:
        showPage(ui->pnlFuncEditor);
        break;
    case 1:
        showPage(ui->pnlQuestionTypes);
        break;
    default:
        break;
    }
    FormResize();
}

// Picks the page by the node's kind and has the controller fill it. Without force it does nothing
// outside the content mode, so moving in the tree beside the chart does not replace the chart.
void TfrmMain::ShowContentPage(const QModelIndex &node, bool force)
{
    if (m_activePanel != PanelContent && !force)
        return;
    // With no node focused the motivation page is shown, but nothing is loaded into it.
    if (!node.isValid()) {
        showPage(ui->pnlContent_motivation);
        return;
    }
    TMotivationController &c = controller();
    switch (c.schemeTree().nodeData(node).Kind) {
    case SchemeNodeData::Motivation:
        showPage(ui->pnlContent_motivation);
        c.focusNode(node);
        c.showMotivationPage(node);
        break;
    case SchemeNodeData::Target:
        showPage(ui->pnlContent_target);
        // The interpretations grid and the comparisons tree of the target fill in with their own
        // pages; the target stays focused either way.
        if (ui->pnlContent_target->interpretationsShown())
            c.focusNode(node);
        // Only the tab on screen is filled; PageControl2Change comes back here for the other one
        // when the user turns to it.
        command([&] {
            c.showTargetPage(node, ui->pnlContent_target->interpretationsShown()
                                       ? TMotivationController::TargetTab::Interpretations
                                       : TMotivationController::TargetTab::Comparisons);
        });
        break;
    case SchemeNodeData::Group:
        showGroupPage(node);
        break;
    case SchemeNodeData::Question:
        showQuestionPage(node);
        break;
    }
}

// Undoes the hiding of the properties by showQuestionPage, since both kinds of node share this
// page. The state is loaded before the fields and the status bar are touched, so a load that
// throws leaves both as they were.
void TfrmMain::showGroupPage(const QModelIndex &node)
{
    TMotivationController &c = controller();
    ui->pnlContent_group->setPropertiesVisible(true);
    showPage(ui->pnlContent_group);
    c.focusNode(node);
    command([&] {
        const GroupPageState state = c.showGroupPage(node);
        ui->pnlContent_group->showProperties(state);
        ui->StatusPanel0->setText(state.code);
    });
}

// Shows the group page with its properties hidden. vstTag is held at -1 so that a focus move
// during the load cannot start another page change from vstChange, and the saved value is put back
// because a caller may be holding it at -1 too.
void TfrmMain::showQuestionPage(const QModelIndex &node)
{
    TMotivationController &c = controller();
    const int savedTag = vstTag;
    vstTag = -1;
    ui->pnlContent_group->setPropertiesVisible(false);
    showPage(ui->pnlContent_group);
    // The parent's ID is used as a group ID: the status bar shows the code of the group above the
    // question.
    const int group = c.schemeTree().nodeData(node.parent()).ID;
    command([&] { c.showQuestionPage(node); ui->StatusPanel0->setText(c.codeOfGroup(group)); });
    vstTag = savedTag;
}

// While the flag is set, the rowChanged handler in bindScheme leaves the page alone, so the save
// does not reload the fields it came from.
void TfrmMain::saveGroupPage(const QString &title, const QString &instruction, bool canExit)
{
    // The page holds these very values: it need not be shown again from what they became.
    m_savingGroupPage = true;
    command([&] { controller().saveGroupPage(title, instruction, canExit); });
    m_savingGroupPage = false;
}

// The dialog works on a local copy of the combo's state, which goes back to the page only when the
// call returns true.
void TfrmMain::BitBtn1Click()
{
    TMotivationController &c = controller();
    command([&] {
        CommunityComboState combo = ui->pnlContent_group->communityCombo();
        if (GroupCommunities(c.database())
                .BitBtn1Click(c.prompts(), c.CurrentGroupID(), combo, TfrmCommunityTree::chooser(this)))
            ui->pnlContent_group->showCommunityCombo(combo);
    });
}

// The choice is stored for CurrentGroupID, with the combo's state read at the moment of the
// change.
void TfrmMain::cbGroupCommunityChange()
{
    TMotivationController &c = controller();
    command([&] {
        GroupCommunities(c.database()).cbGroupCommunityChange(c.CurrentGroupID(), ui->pnlContent_group->communityCombo());
    });
}

// A new tab needs its contents only when a target is focused; they are loaded through
// ShowContentPage.
void TfrmMain::PageControl2Change()
{
    if (controller().focusedData().Kind == SchemeNodeData::Target)
        ShowContentPage(controller().focusedNode(), false);
}

// The widths are worked out from the grid's present width, so a hidden dictionary page is skipped
// and fitted when ShowDictionaryPage brings it up.
void TfrmMain::FormResize()
{
    ui->pnlContent_motivation->fitColumns();
    if (ui->pnlFuncEditor->isVisible())
        m_functionsPage->setColumnWidths(ColumnFitting::functionColumns(m_functionsPage->grid()->width()));
    if (ui->pnlQuestionTypes->isVisible())
        m_questionTypesPage->setColumnWidths(
            ColumnFitting::questionTypeColumns(m_questionTypesPage->grid()->width()));
}

// Adding and deleting work in the scheme mode only; a call from the toolbar is also refused while
// the functions page is visible.
bool TfrmMain::schemeModeCommandAllowed(bool fromToolbar) const
{
    return m_activePanel == PanelScheme && !(fromToolbar && ui->pnlFuncEditor->isVisible());
}

void TfrmMain::addNodeCommand(bool nested, bool fromToolbar)
{
    if (!schemeModeCommandAllowed(fromToolbar))
        return;
    controller().commitPageEdits();
    TMotivationController &c = controller();
    command([&] {
        c.AddSchemeNode(nested);
        // The rebuild comes before the selection is synchronised, so that the new node is looked
        // up in the rebuilt chart.
        if (fromToolbar && !nested)
            c.RebuildChart();
        SyncChartSelection(c.focusedNode());
    });
}

void TfrmMain::deleteNodeCommand(bool fromToolbar)
{
    if (!schemeModeCommandAllowed(fromToolbar))
        return;
    // Edits are stored while the node they belong to still exists.
    controller().commitPageEdits();
    TMotivationController &c = controller();
    command([&] {
        c.DeleteSchemeNode();
        // The focus is read again after the deletion, as the node focused before it may be gone.
        SyncChartSelection(c.focusedNode());
    });
}

void TfrmMain::propertiesCommand()
{
    TMotivationController &c = controller();
    c.commitPageEdits();
    if (!c.focusedNode().isValid())
        return;
    // Copied after the commit, so it carries the values just stored.
    const SchemeNodeData node = c.focusedData();
    command([&] {
        switch (node.Kind) {
        case SchemeNodeData::Motivation:
            EditMotivationProperties(c, node.ID, this);
            break;
        case SchemeNodeData::Target:
            EditTargetProperties(c, node.ID, this);
            break;
        default:
            // Kinds without a properties dialog are renamed instead, except in the dictionaries
            // mode or while the functions page is visible.
            if (m_activePanel != PanelDictionaries && !ui->pnlFuncEditor->isVisible()) {
                c.RenameGroupNode();
                SyncChartSelection(c.focusedNode());
            }
        }
    });
}

// With no focused node N21 keeps the visibility it had last. popup returns at once, without
// waiting for a choice.
void TfrmMain::showEditMenu(const QPoint &globalPos)
{
    if (controller().focusedNode().isValid())
        ui->N21->setVisible(controller().focusedData().Kind != SchemeNodeData::Question);
    m_editMenu->popup(globalPos);
}

void TfrmMain::N23Click()
{
    TMotivationController &c = controller();
    c.commitPageEdits();
    command([&] {
        const SearchTarget target =
            GroupQuestionSearch(c.database(), m_workspace.prompts()).run(TfmSearch::picker(this));
        if (target.kind == SearchTarget::Question) {
            // The mode changes before the focus does, because ShowContentPage ignores a tree move
            // made in another mode. A group that is found leaves the mode as it is.
            if (m_activePanel != PanelContent)
                ui->AdvNavBar1->setCurrentIndex(PanelContent);
            c.focusNode(c.schemeTree().findFirst(SchemeNodeData::Question, target.key));
        } else if (target.kind == SearchTarget::Group) {
            c.focusNode(c.schemeTree().findFirst(SchemeNodeData::Group, target.key));
        }
    });
}

// The signal leads to the same search as the page's own button, connected in bindScalesPage; on
// other pages the key does nothing.
void TfrmMain::scalesSearchHotKey()
{
    if (ui->pnlContent_motivation->isVisible())
        Q_EMIT scalesSearchRequested();
}
