// The main window's modes, pages and scheme commands.
#include "ui/app/frmmain.h"

#include "ui/app/dictionarypage.h"

#include "ui/scheme/grouppropertiespanel.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/scheme/orgchartview.h"
#include "ui/search/fmsearch.h"

#include "core/scheme/schemesync.h"
#include "core/scheme/tmotivationcontroller.h"
#include "core/search/groupquestionsearch.h"
#include "core/shell/columnfitting.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>

void TfrmMain::buildSchemeViews()
{
    TMotivationController *c = Controller();
    vst->setModel(&c->schemeTree());
    vst->setSelectionModel(&c->schemeSelection());
    dxChart->setModel(&c->chart(), &c->chartSelection());

    connect(&c->schemeSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { vstChange(current); });
    connect(vst, &QTreeView::expanded, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(*Controller(), node, true); });
    connect(vst, &QTreeView::collapsed, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(*Controller(), node, false); });
    connect(&c->chartSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { SchemeSync::focusTreeFromChart(*Controller(), current); });
    connect(&c->chart(), &ChartModel::expandedChanged, this, [this](const QModelIndex &chartNode, bool expanded) {
        for (const QModelIndex &treeNode : SchemeSync::treeNodesOf(*Controller(), chartNode))
            vst->setExpanded(treeNode, expanded);
    });
}

void TfrmMain::vstChange(const QModelIndex &node)
{
    if (vstTag != -1)
        ShowContentPage(node, false);
    SyncChartSelection(node);
}

void TfrmMain::SyncChartSelection(const QModelIndex &node)
{
    if (Controller())
        SchemeSync::SyncChartSelection(*Controller(), node, pnlScheme->isVisible());
}

void TfrmMain::dxChartDblClick()
{
    TMotivationController *c = Controller();
    if (!c || !c->chartSelection().currentIndex().isValid() || !c->focusedNode().isValid())
        return;
    if (SchemeSync::isGroupChartNode(c->chartSelection().currentIndex()))
        AdvNavBar1->setCurrentIndex(PanelContent);
}

void TfrmMain::AdvNavBar1PanelActivate(int, int newPanel)
{
    switch (newPanel) {
    case PanelContent:
        AdvNavBarPanel1->layout()->addWidget(vst);
        vst->setVisible(true); // a moved widget would otherwise show only after the event loop turns
        pnlScheme->setVisible(false);
        pnlFuncEditor->setVisible(false);
        ShowContentPage(Controller() ? Controller()->focusedNode() : QModelIndex(), true);
        pnlQuestionTypes->setVisible(false);
        break;
    case PanelScheme:
        pnlFuncEditor->setVisible(false);
        pnlQuestionTypes->setVisible(false);
        AdvNavBarPanel2->layout()->addWidget(vst);
        vst->setVisible(true);
        for (QWidget *page : {pnlContent_motivation, pnlContent_target, pnlContent_group})
            page->setVisible(false);
        // A chart that cannot be rebuilt is still shown, as it stands.
        if (Controller()) {
            try {
                Controller()->RebuildChart();
            } catch (const OperationError &) {
            }
        }
        pnlScheme->setVisible(true);
        break;
    case PanelDictionaries: {
        QWidget *shown = nullptr;
        for (QWidget *page : {pnlScheme, pnlContent_motivation, pnlContent_target, pnlContent_group}) {
            if (page->isVisible()) {
                shown = page;
                break;
            }
        }
        if (!shown) {
            ShowDictionaryPage();
            break;
        }
        shown->setVisible(false);
        funcEditorPage->commitOpenEditor();
        questionTypesPage->commitOpenEditor();
        m_workspace.postDictionaryEdits();
        if (lbDicts->currentRow() < 0)
            lbDicts->setCurrentRow(0);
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

void TfrmMain::ShowDictionaryPage()
{
    switch (lbDicts->currentRow()) {
    case 0:
        pnlFuncEditor->setVisible(true);
        pnlQuestionTypes->setVisible(false);
        break;
    case 1:
        pnlFuncEditor->setVisible(false);
        pnlQuestionTypes->setVisible(true);
        break;
    default:
        break;
    }
    FormResize();
}

void TfrmMain::ShowContentPage(const QModelIndex &node, bool force)
{
    TMotivationController *c = Controller();
    if (!c || (m_activePanel != PanelContent && !force))
        return;
    if (!node.isValid()) {
        pnlContent_motivation->setVisible(true);
        return;
    }
    const SchemeNodeData data = c->schemeTree().nodeData(node);
    switch (data.Kind) {
    case SchemeNodeData::Motivation:
        pnlContent_target->setVisible(false);
        pnlContent_group->setVisible(false);
        pnlContent_motivation->setVisible(true);
        c->focusNode(node);
        c->showMotivationPage(node);
        break;
    case SchemeNodeData::Target: {
        pnlContent_group->setVisible(false);
        pnlContent_motivation->setVisible(false);
        pnlContent_target->setVisible(true);
        // The interpretations grid and the comparisons tree of the target fill in with their own
        // pages; the target stays focused either way.
        if (PageControl2->currentIndex() == 0)
            c->focusNode(node);
        c->showTargetPage(node);
        break;
    }
    case SchemeNodeData::Group:
        showGroupPage(node);
        break;
    case SchemeNodeData::Question:
        showQuestionPage(node);
        break;
    }
}

void TfrmMain::showGroupPage(const QModelIndex &node)
{
    TMotivationController *c = Controller();
    Panel3->setVisible(true);
    pnlContent_motivation->setVisible(false);
    pnlContent_target->setVisible(false);
    pnlContent_group->setVisible(true);
    c->focusNode(node);
    command([&] {
        const GroupPageState state = c->showGroupPage(node);
        Panel3->showState(state);
        StatusPanel0->setText(state.code);
    });
}

void TfrmMain::showQuestionPage(const QModelIndex &node)
{
    TMotivationController *c = Controller();
    const int savedTag = vstTag;
    vstTag = -1;
    Panel3->setVisible(false);
    pnlContent_motivation->setVisible(false);
    pnlContent_target->setVisible(false);
    pnlContent_group->setVisible(true);
    const int group = c->schemeTree().nodeData(node.parent()).ID;
    command([&] { StatusPanel0->setText(c->codeOfGroup(group)); });
    vstTag = savedTag;
}

void TfrmMain::saveGroupPage()
{
    if (TMotivationController *c = Controller())
        command([&] { c->saveGroupPage(Panel3->title(), Panel3->instruction(), Panel3->canExit()); });
}

void TfrmMain::PageControl2Change()
{
    if (Controller() && Controller()->focusedData().Kind == SchemeNodeData::Target)
        ShowContentPage(Controller()->focusedNode(), false);
}

void TfrmMain::FormResize()
{
    const QList<int> scales = ColumnFitting::scalesColumns(grScales->width());
    for (int i = 0; i < scales.size(); ++i)
        grScales->setColumnWidth(i, scales[i]);
    if (pnlFuncEditor->isVisible())
        funcEditorPage->setColumnWidths(ColumnFitting::functionColumns(funcEditorPage->grid()->width()));
    if (pnlQuestionTypes->isVisible())
        questionTypesPage->setColumnWidths(ColumnFitting::questionTypeColumns(questionTypesPage->grid()->width()));
}

bool TfrmMain::schemeModeCommandAllowed(bool fromToolbar) const
{
    return m_activePanel == PanelScheme && !(fromToolbar && pnlFuncEditor->isVisible());
}

void TfrmMain::addNodeCommand(bool nested, bool fromToolbar)
{
    TMotivationController *c = Controller();
    if (!c || !schemeModeCommandAllowed(fromToolbar))
        return;
    command([&] {
        c->AddSchemeNode(nested);
        if (fromToolbar && !nested)
            c->RebuildChart();
        SyncChartSelection(c->focusedNode());
    });
}

void TfrmMain::deleteNodeCommand(bool fromToolbar)
{
    TMotivationController *c = Controller();
    if (!c || !schemeModeCommandAllowed(fromToolbar))
        return;
    command([&] {
        c->DeleteSchemeNode();
        SyncChartSelection(c->focusedNode());
    });
}

void TfrmMain::propertiesCommand()
{
    TMotivationController *c = Controller();
    if (!c || !c->focusedNode().isValid())
        return;
    const SchemeNodeData node = c->focusedData();
    command([&] {
        switch (node.Kind) {
        case SchemeNodeData::Motivation:
            EditMotivationProperties(*c, node.ID, this);
            break;
        case SchemeNodeData::Target:
            EditTargetProperties(*c, node.ID, this);
            break;
        default:
            if (m_activePanel != PanelDictionaries && !pnlFuncEditor->isVisible()) {
                c->RenameGroupNode();
                SyncChartSelection(c->focusedNode());
            }
        }
    });
}

void TfrmMain::showEditMenu(const QPoint &globalPos)
{
    if (Controller() && Controller()->focusedNode().isValid())
        N21->setVisible(Controller()->focusedData().Kind != SchemeNodeData::Question);
    ppEditTree->popup(globalPos);
}

void TfrmMain::N23Click()
{
    TMotivationController *c = Controller();
    if (!c)
        return;
    command([&] {
        const SearchTarget target =
            GroupQuestionSearch(c->database(), m_workspace.prompts()).run(TfmSearch::picker(this));
        if (target.kind == SearchTarget::Question) {
            if (m_activePanel != PanelContent)
                AdvNavBar1->setCurrentIndex(PanelContent);
            c->focusNode(c->schemeTree().findFirst(SchemeNodeData::Question, target.key));
        } else if (target.kind == SearchTarget::Group) {
            c->focusNode(c->schemeTree().findFirst(SchemeNodeData::Group, target.key));
        }
    });
}

void TfrmMain::scalesSearchHotKey()
{
    if (pnlContent_motivation->isVisible())
        Q_EMIT scalesSearchRequested();
}
