#include "ui/app/contentnavigator.h"
#include "ui_frmmain.h"

#include "ui/app/clientpages.h"
#include "ui/app/commandedge.h"
#include "ui/app/dictionarymode.h"

#include "core/editor/schemesync.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/workspace/workspaceoperations.h"
#include "core/workspace/workspace.h"

#include <QSignalBlocker>

ContentNavigator::ContentNavigator(Ui::TfrmMain &form, Workspace &workspace, const CommandEdge &edge,
                                   DictionaryMode &dictionaries, QObject *parent)
    : QObject(parent), ui(form), m_workspace(workspace), m_edge(edge), m_dictionaries(dictionaries),
      m_activePanel(ui.AdvNavBar1->currentIndex())
{
    connect(ui.AdvNavBar1, &QToolBox::currentChanged, this, [this](int panel) {
        const int old = m_activePanel;
        m_activePanel = panel;
        if (old != panel)
            AdvNavBar1PanelActivate(old, panel);
    });
}

TMotivationController &ContentNavigator::controller() const
{
    return *m_workspace.Controller();
}

void ContentNavigator::bind()
{
    TMotivationController &c = controller();
    ui.vst->setModel(&c.schemeTree());
    ui.vst->setSelectionModel(&c.schemeSelection());
    ui.dxChart->setModel(&c.chart(), &c.chartSelection());

    connect(&c.schemeSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { vstChange(current); });
    // The chart focuses the tree's node, which asks the chart for the node it already has: the
    // selection models stop there, as they never announce a current index they already hold.
    connect(&c.chartSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { SchemeSync::focusTreeFromChart(controller(), current); });
    connect(&c.questionSelection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &row) { vdtQEditorChange(row); });

    connect(ui.vst, &QTreeView::expanded, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(controller(), node, true); });
    connect(ui.vst, &QTreeView::collapsed, this,
            [this](const QModelIndex &node) { SchemeSync::mirrorTreeExpansion(controller(), node, false); });
    connect(&c.chart(), &ChartModel::expandedChanged, this, [this](const QModelIndex &chartNode, bool expanded) {
        for (const QModelIndex &treeNode : SchemeSync::treeNodesOf(controller(), chartNode))
            ui.vst->setExpanded(treeNode, expanded);
    });
    connect(ui.dxChart, &OrgChartView::nodeDoubleClicked, this, [this] { dxChartDblClick(); });
    connect(ui.pnlContent_target, &TargetPage::tabChanged, this, [this] { PageControl2Change(); });
    connect(&c.notifier(), &SchemeNotifier::rowChanged, this, &ContentNavigator::groupChanged);

    // Nothing is focused until the author picks a node: a view makes its first row current when
    // it takes the focus, unless a current row was set since its last reset.
    const auto noNodeYet = [this] { ui.vst->setCurrentIndex(QModelIndex()); };
    connect(&c.schemeTree(), &QAbstractItemModel::modelReset, this, noNodeYet);
    noNodeYet();
}

void ContentNavigator::openContentMode()
{
    if (m_activePanel != PanelContent)
        ui.AdvNavBar1->setCurrentIndex(PanelContent);
}

void ContentNavigator::vstChange(const QModelIndex &node)
{
    // Another node is another page: the one left is stored first. A jump (search, a command)
    // moves the tree without taking the focus from the page's editor.
    m_edge.storePendingEdits();
    ShowContentPage(node, false);
    SyncChartSelection(node);
}

void ContentNavigator::SyncChartSelection(const QModelIndex &node)
{
    SchemeSync::SyncChartSelection(controller(), node, ui.pnlScheme->isVisible());
}

void ContentNavigator::vdtQEditorChange(const QModelIndex &row)
{
    TMotivationController &c = controller();
    const QModelIndex node = c.schemeNodeOfRow(row);
    if (!node.isValid() || node == c.focusedNode())
        return;
    // The tree's selection moves without telling: its own change would show the question's page
    // over the group's. The tree is only shown where it now stands (a question has no chart node).
    {
        const QSignalBlocker quiet(c.schemeSelection());
        c.focusNode(node);
    }
    ui.vst->scrollTo(node);
    ui.vst->viewport()->update();
}

void ContentNavigator::dxChartDblClick()
{
    TMotivationController &c = controller();
    if (!c.chartSelection().currentIndex().isValid() || !c.focusedNode().isValid())
        return;
    if (SchemeSync::isGroupChartNode(c.chartSelection().currentIndex()))
        ui.AdvNavBar1->setCurrentIndex(PanelContent);
}

void ContentNavigator::AdvNavBar1PanelActivate(int, int newPanel)
{
    // Another mode is another page: the one left is stored first.
    m_edge.storePendingEdits();
    switch (newPanel) {
    case PanelContent:
        ui.AdvNavBarPanel1->layout()->addWidget(ui.vst);
        ui.vst->setVisible(true); // a moved widget would otherwise show only after the event loop turns
        ShowContentPage(controller().focusedNode(), true);
        break;
    case PanelScheme:
        ui.AdvNavBarPanel2->layout()->addWidget(ui.vst);
        ui.vst->setVisible(true);
        // A chart that cannot be rebuilt is still shown, as it stands.
        try {
            controller().RebuildChart();
        } catch (const OperationError &) {
        }
        showClientPage(ui, ui.pnlScheme);
        break;
    case PanelDictionaries:
        m_dictionaries.enter();
        break;
    }
}

void ContentNavigator::ShowContentPage(const QModelIndex &node, bool force)
{
    if (m_activePanel != PanelContent && !force)
        return;
    if (!node.isValid()) {
        showClientPage(ui, ui.pnlContent_motivation);
        return;
    }
    TMotivationController &c = controller();
    switch (c.schemeTree().nodeData(node).Kind) {
    case SchemeNodeData::Motivation:
        showClientPage(ui, ui.pnlContent_motivation);
        c.focusNode(node);
        c.showMotivationPage(node);
        break;
    case SchemeNodeData::Target:
        showClientPage(ui, ui.pnlContent_target);
        // The interpretations grid and the comparisons tree of the target fill in with their own
        // pages; the target stays focused either way.
        if (ui.pnlContent_target->interpretationsShown())
            c.focusNode(node);
        m_edge.run([&] {
            c.showTargetPage(node, ui.pnlContent_target->interpretationsShown()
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

void ContentNavigator::showGroupPage(const QModelIndex &node)
{
    TMotivationController &c = controller();
    ui.pnlContent_group->setPropertiesVisible(true);
    showClientPage(ui, ui.pnlContent_group);
    c.focusNode(node);
    m_edge.run([&] {
        const GroupPageState state = c.showGroupPage(node);
        ui.pnlContent_group->showProperties(state);
        ui.groupCodePanel->setText(state.code);
    });
}

void ContentNavigator::showQuestionPage(const QModelIndex &node)
{
    TMotivationController &c = controller();
    ui.pnlContent_group->setPropertiesVisible(false);
    showClientPage(ui, ui.pnlContent_group);
    const int group = c.schemeTree().nodeData(node.parent()).ID;
    // The question tree's row follows, and finds the tree already on its node.
    m_edge.run([&] {
        c.showQuestionPage(node);
        ui.groupCodePanel->setText(c.codeOfGroup(group));
    });
}

void ContentNavigator::groupChanged(const SchemeRow &row)
{
    TMotivationController &c = controller();
    const SchemeNodeData shown = c.focusedData();
    if (row.kind != SchemeNodeData::Group || shown.Kind != SchemeNodeData::Group || shown.ID != row.key
        || row.key != c.CurrentGroupID() || !ui.pnlContent_group->isVisible())
        return;
    const int target = c.schemeTree().nodeData(c.focusedNode().parent()).ID;
    const GroupPageState stored = WorkspaceOperations::storedGroupPage(m_workspace, row.key, target);
    if (!ui.pnlContent_group->shows(stored) || ui.groupCodePanel->text() != stored.code)
        showGroupPage(c.focusedNode());
}

void ContentNavigator::PageControl2Change()
{
    if (controller().focusedData().Kind == SchemeNodeData::Target)
        ShowContentPage(controller().focusedNode(), false);
}
