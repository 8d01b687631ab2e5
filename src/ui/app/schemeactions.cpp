/*
 * Turns toolbar actions, popup menu entries and tree shortcuts into a few command methods that act
 * on the node the controller has focused. The constructor connects the actions and builds both
 * menus without needing a controller; bindViews() comes later and adds the menu requests and the
 * keys of the tree. A command checks whether it applies, does its work inside m_edge.run(), and
 * where the tree may have changed hands the focused node to the navigator, so that the chart
 * selects the same one.
 */
#include "ui/app/schemeactions.h"
#include "ui_frmmain.h"

#include "ui/app/clientpages.h"
#include "ui/app/commandedge.h"
#include "ui/app/contentnavigator.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/scheme/frmgroupcode.h"
#include "ui/search/fmsearch.h"

#include "core/editor/groupcoderename.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/workspace/workspace.h"
#include "core/workspace/workspaceoperations.h"

#include <QMenu>
#include <QToolButton>
#include <QShortcut>

SchemeActions::SchemeActions(Ui::TfrmMain &form, Workspace &workspace, const CommandEdge &edge,
                             ContentNavigator &navigator, QWidget *window)
    : ui(form), m_workspace(workspace), m_edge(edge), m_navigator(navigator), m_window(window)
{
    connect(ui.btnFind, &QAction::triggered, this, [this] { N23Click(); });
    // The last argument marks the toolbar as the source, which schemeModeCommandAllowed() refuses
    // while pnlFuncEditor is visible. The menu entries and the keys pass false.
    connect(ui.AdvToolBarButton3, &QAction::triggered, this, [this] { addNodeCommand(false, true); });
    connect(ui.AdvToolBarButton2, &QAction::triggered, this, [this] { addNodeCommand(true, true); });
    connect(ui.AdvToolBarButton1, &QAction::triggered, this, [this] { deleteNodeCommand(true); });
    connect(ui.AdvToolBarButton9, &QAction::triggered, this, [this] { propertiesCommand(); });

    // The two popup menus are put together here from the form's actions: a form would take a
    // menu that is no menu bar's for the window's central widget.
    m_editMenu = new QMenu(window);
    m_editMenu->setObjectName(QStringLiteral("ppEditTree"));
    m_editMenu->addAction(ui.N21);
    m_groupCode = m_editMenu->addAction(QStringLiteral("Код группы…"));
    m_groupCode->setObjectName(QStringLiteral("mnuGroupCode"));
    m_groupCode->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
    // The widget context keeps this shortcut to the menu, where it shows the key. In the tree the
    // QShortcut from bindViews() answers Shift+F2, and a wider context here could make the two
    // ambiguous.
    m_groupCode->setShortcutContext(Qt::WidgetShortcut);
    connect(m_groupCode, &QAction::triggered, this, [this] { groupCodeCommand(); });
    m_editMenu->addSeparator();
    m_editMenu->addAction(ui.N1);
    m_editMenu->addAction(ui.N2);
    m_editMenu->addSeparator();
    m_editMenu->addAction(ui.N3);
    connect(ui.N21, &QAction::triggered, this, [this] { propertiesCommand(); });
    connect(ui.N1, &QAction::triggered, this, [this] { addNodeCommand(false, false); });
    connect(ui.N2, &QAction::triggered, this, [this] { addNodeCommand(true, false); });
    connect(ui.N3, &QAction::triggered, this, [this] { deleteNodeCommand(false); });

    m_findMenu = new QMenu(window);
    m_findMenu->setObjectName(QStringLiteral("ppBtnFind"));
    m_findMenu->addAction(ui.N23);
    m_findMenu->addAction(QStringLiteral("Поиск вопроса"));
    connect(ui.N23, &QAction::triggered, this, [this] { N23Click(); });
    ui.btnFind->setMenu(m_findMenu);
    // With this mode a click on the button still runs the search at once, and only its arrow opens
    // the menu.
    if (auto *button = qobject_cast<QToolButton *>(ui.AdvMainToolBar->widgetForAction(ui.btnFind)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(ui.hotKeyFindGroup, &QAction::triggered, this, [this] { N23Click(); });
}

// Dereferences without a check, so a command may run only once the workspace has a controller. The
// constructor keeps to this by calling it only from inside its lambdas.
TMotivationController &SchemeActions::controller() const
{
    return *m_workspace.Controller();
}

// To be called once: a second call would put two equal shortcuts on the tree, and Qt reports those
// as ambiguous instead of activating either.
void SchemeActions::bindViews()
{
    connect(ui.vst, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The right button selects first, so the menu acts on the node under the pointer.
        const QModelIndex under = ui.vst->indexAt(pos);
        // A click below the last row has no node under it; the focus then stays and the menu acts
        // on the node focused before.
        if (under.isValid())
            controller().focusNode(under);
        // The tree is a scroll area, so the position is in its viewport's coordinates and is
        // mapped from there. The chart's position is passed on as it comes.
        showEditMenu(ui.vst->viewport()->mapToGlobal(pos));
    });
    connect(ui.dxChart, &OrgChartView::contextMenuRequested, this, [this](const QPoint &pos) { showEditMenu(pos); });

    // The scheme tree answers the keys the question tree does: Insert adds beside, Ctrl+Insert
    // nests, F2 renames, Delete deletes after asking, Enter opens a motivation's or a target's
    // properties.
    const auto onKey = [this](const QKeySequence &keys, auto run) {
        auto *shortcut = new QShortcut(keys, ui.vst);
        // The keys work only while the tree itself has the focus, so Delete typed into another
        // field, even a child of the tree, removes no node.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    onKey(QKeySequence(Qt::Key_Insert), [this] { addNodeCommand(false, false); });
    onKey(QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { addNodeCommand(true, false); });
    onKey(QKeySequence(Qt::Key_F2), [this] { propertiesCommand(); });
    // The code of a group, which jumps name, is changed apart from its title.
    onKey(QKeySequence(Qt::SHIFT | Qt::Key_F2), [this] { groupCodeCommand(); });
    onKey(QKeySequence(Qt::Key_Delete), [this] { deleteNodeCommand(false); });
    const auto properties = [this] {
        const int kind = controller().focusedData().Kind;
        if (controller().focusedNode().isValid()
            && (kind == SchemeNodeData::Motivation || kind == SchemeNodeData::Target))
            propertiesCommand();
    };
    // Qt tells the main Enter key (Key_Return) from the one on the keypad (Key_Enter), so both are
    // bound.
    onKey(QKeySequence(Qt::Key_Return), properties);
    onKey(QKeySequence(Qt::Key_Enter), properties);
}

// The scheme panel must be active for either source. With that panel active and pnlFuncEditor
// visible, a toolbar command gets false while the same command from the menu or a key gets true.
bool SchemeActions::schemeModeCommandAllowed(bool fromToolbar) const
{
    return m_navigator.activePanel() == PanelScheme && !(fromToolbar && ui.pnlFuncEditor->isVisible());
}

void SchemeActions::addNodeCommand(bool nested, bool fromToolbar)
{
    if (!schemeModeCommandAllowed(fromToolbar))
        return;
    TMotivationController &c = controller();
    m_edge.run([&] {
        c.AddSchemeNode(nested);
        // Only adding beside from the toolbar rebuilds the chart here. The rebuild precedes the
        // selection below, so that the new node is selected in the chart as rebuilt.
        if (fromToolbar && !nested)
            c.RebuildChart();
        m_navigator.SyncChartSelection(c.focusedNode());
    });
}

void SchemeActions::deleteNodeCommand(bool fromToolbar)
{
    if (!schemeModeCommandAllowed(fromToolbar))
        return;
    TMotivationController &c = controller();
    m_edge.run([&] {
        c.DeleteSchemeNode();
        // The focus is read again after the deletion, since an index taken before it could point
        // to the node that is gone.
        m_navigator.SyncChartSelection(c.focusedNode());
    });
}

// Does not ask schemeModeCommandAllowed(): the properties of a motivation or a target open
// whichever panel is active, and only the rename in the default branch has conditions of its own.
void SchemeActions::propertiesCommand()
{
    TMotivationController &c = controller();
    if (!c.focusedNode().isValid())
        return;
    // A copy, so the kind and the ID stay the same while a dialog changes the scheme.
    const SchemeNodeData node = c.focusedData();
    m_edge.run([&] {
        switch (node.Kind) {
        case SchemeNodeData::Motivation:
            EditMotivationProperties(c, node.ID, m_window);
            break;
        case SchemeNodeData::Target:
            EditTargetProperties(c, node.ID, m_window);
            break;
        default:
            if (m_navigator.activePanel() != PanelDictionaries && !ui.pnlFuncEditor->isVisible()) {
                c.RenameGroupNode();
                m_navigator.SyncChartSelection(c.focusedNode());
            }
        }
    });
}

void SchemeActions::groupCodeCommand()
{
    TMotivationController &c = controller();
    // The menu hides its entry for other kinds, but Shift+F2 comes here directly, so the kind is
    // checked again.
    if (!c.focusedNode().isValid() || c.focusedData().Kind != SchemeNodeData::Group)
        return;
    m_edge.run([&] {
        // The chart's selection is left alone unless the rename reports that it was done.
        if (GroupCodeRename::renameFocusedGroup(c, TfrmGroupCode::editor(m_window)))
            m_navigator.SyncChartSelection(c.focusedNode());
    });
}

void SchemeActions::showEditMenu(const QPoint &globalPos)
{
    // One menu serves the tree and the chart, so its entries are fitted to the focused node at
    // each opening: a group shows both this one and the code entry, a motivation or a target only
    // this one, a question neither.
    if (controller().focusedNode().isValid())
        ui.N21->setVisible(controller().focusedData().Kind != SchemeNodeData::Question);
    m_groupCode->setVisible(controller().focusedNode().isValid()
                            && controller().focusedData().Kind == SchemeNodeData::Group);
    m_editMenu->popup(globalPos);
}

void SchemeActions::N23Click()
{
    TMotivationController &c = controller();
    m_edge.run([&] {
        const SearchTarget target = WorkspaceOperations::findGroupOrQuestion(m_workspace, TfmSearch::picker(m_window));
        // The search gives a kind and a key, and the key is looked up in the scheme tree to find
        // the node. A result of any other kind leaves the panel and the focus as they were.
        if (target.kind == SearchTarget::Question) {
            m_navigator.openContentMode();
            c.focusNode(c.schemeTree().findFirst(SchemeNodeData::Question, target.key));
        } else if (target.kind == SearchTarget::Group) {
            c.focusNode(c.schemeTree().findFirst(SchemeNodeData::Group, target.key));
        }
    });
}
