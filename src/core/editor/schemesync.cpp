/*
 * Carries selection and expansion between the scheme tree and the org chart, both reached through
 * the controller. A node of one view is reduced to its kind and key, and the other view is
 * searched for that pair, which may give several matches or none. The chart holds the pair in one
 * identity text that two helpers take apart, while the tree gives it as node data.
 */
#include "core/editor/schemesync.h"

#include "core/scheme/nodeidentity.h"
#include "core/editor/tmotivationcontroller.h"

namespace SchemeSync {

namespace {

QString kindOf(const QModelIndex &chartNode)
{
    return NodeIdentity::ParseNodeIdentity(NodeIdentity::Kind, chartNode.data(ChartModel::IdentityRole).toString());
}

QString keyOf(const QModelIndex &chartNode)
{
    return NodeIdentity::ParseNodeIdentity(NodeIdentity::Key, chartNode.data(ChartModel::IdentityRole).toString());
}

}

void SyncChartSelection(TMotivationController &controller, const QModelIndex &treeNode, bool chartVisible)
{
    if (!treeNode.isValid() || !chartVisible || SchemeTreeModel::level(treeNode) >= 4)
        return;
    const SchemeNodeData node = controller.schemeTree().nodeData(treeNode);
    const QModelIndexList matches =
        controller.chart().findNodes(QString::number(node.Kind), QString::number(node.ID));
    if (matches.isEmpty())
        return;
    const QModelIndex found = matches.first();
    controller.chartSelection().setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    // Starting at the parent leaves the found node's own expansion as it was.
    for (QModelIndex up = found.parent(); up.isValid(); up = up.parent())
        controller.chart().setExpanded(up, true);
}

void focusTreeFromChart(TMotivationController &controller, const QModelIndex &chartNode)
{
    if (!chartNode.isValid())
        return;
    // Each focus clears the selection before it, so of several matches the last one stays focused.
    for (const QModelIndex &treeNode : treeNodesOf(controller, chartNode))
        controller.focusNode(treeNode);
}

void mirrorTreeExpansion(TMotivationController &controller, const QModelIndex &treeNode, bool expanded)
{
    controller.schemeTree().setExpanded(treeNode, expanded);
    const SchemeNodeData node = controller.schemeTree().nodeData(treeNode);
    for (const QModelIndex &chartNode :
         controller.chart().findNodes(QString::number(node.Kind), QString::number(node.ID)))
        controller.chart().setExpanded(chartNode, expanded);
}

QModelIndexList treeNodesOf(TMotivationController &controller, const QModelIndex &chartNode)
{
    return controller.schemeTree().findNodes(kindOf(chartNode), keyOf(chartNode));
}

bool isGroupChartNode(const QModelIndex &chartNode)
{
    // Counting from -1 makes a node without parent level 0, and a group under target and
    // motivation level 2.
    int level = -1;
    for (QModelIndex i = chartNode; i.isValid(); i = i.parent())
        ++level;
    return level == 2;
}

}
