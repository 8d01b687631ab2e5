#pragma once

#include <QModelIndex>

class TMotivationController;

// Keeps the scheme tree and the org chart in step. The two share no data but the kind and key
// of a node, compared as decimal texts; a node one view has and the other lacks (a question) is
// simply passed over.
namespace SchemeSync {

// Selects the first chart node of the tree node's kind and key and opens every collapsed
// ancestor of it; only while the chart is on screen.
void SyncChartSelection(TMotivationController &controller, const QModelIndex &treeNode, bool chartVisible);

// The chart's selection moved: every tree node of that kind and key is focused and selected.
void focusTreeFromChart(TMotivationController &controller, const QModelIndex &chartNode);

// A tree node was expanded or collapsed: its own image follows, and so does every chart node of
// that kind and key.
void mirrorTreeExpansion(TMotivationController &controller, const QModelIndex &treeNode, bool expanded);

// The tree nodes of a chart node's kind and key (to be expanded or collapsed with it).
QModelIndexList treeNodesOf(TMotivationController &controller, const QModelIndex &chartNode);

// True for a chart node standing for a group (the third level; motivations are level 0).
bool isGroupChartNode(const QModelIndex &chartNode);

}
