#include "ui/app/safetynetbinder.h"
#include "ui_frmmain.h"

#include "ui/app/commandedge.h"
#include "ui/app/contentnavigator.h"
#include "ui/app/dictionarymode.h"
#include "ui/check/checkpanel.h"

#include "core/check/testcheck.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/undo/undolog.h"
#include "core/workspace/workspace.h"
#include "core/workspace/workspaceoperations.h"

#include <QTreeView>

SafetyNetBinder::SafetyNetBinder(Ui::TfrmMain &form, Workspace &workspace, const CommandEdge &edge,
                                 ContentNavigator &navigator, DictionaryMode &dictionaries, QObject *parent)
    : QObject(parent), ui(form), m_workspace(workspace), m_edge(edge), m_navigator(navigator),
      m_dictionaries(dictionaries), m_externalChanges(form, workspace, navigator)
{
    ui.btnUndo->setToolTip(QStringLiteral("Отменить (Ctrl+Z)"));
    ui.btnRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ui.btnRedo->setToolTip(QStringLiteral("Повторить (Ctrl+Y, Ctrl+Shift+Z)"));
}

SafetyNetBinder::~SafetyNetBinder()
{
    // The history outlives the actions it was showing on.
    if (TMotivationController *controller = m_workspace.Controller())
        controller->undoLog().setOnChange({});
}

void SafetyNetBinder::bind()
{
    connect(ui.btnUndo, &QAction::triggered, this, [this] { historyCommand(false); });
    connect(ui.btnRedo, &QAction::triggered, this, [this] { historyCommand(true); });
    m_workspace.Controller()->undoLog().setOnChange([this] { updateHistoryActions(); });
    updateHistoryActions();

    connect(ui.btnCheck, &QAction::triggered, this, [this] { btnCheckClick(); });
    connect(ui.pnlCheck, &CheckPanel::problemActivated, this, &SafetyNetBinder::gotoProblem);
    connect(ui.pnlCheck, &CheckPanel::checkRequested, this, &SafetyNetBinder::btnCheckClick);
    m_externalChanges.bind();
}

void SafetyNetBinder::updateHistoryActions()
{
    const UndoLog &history = m_workspace.Controller()->undoLog();
    ui.btnUndo->setEnabled(history.canUndo());
    ui.btnRedo->setEnabled(history.canRedo());
    // The tooltip says what the key would take back or make again.
    const auto tip = [](const QString &command, bool can, const QString &label) {
        return can && !label.isEmpty() ? command + QStringLiteral(": ") + label : command;
    };
    ui.btnUndo->setToolTip(tip(QStringLiteral("Отменить"), history.canUndo(), history.undoLabel()));
    ui.btnRedo->setToolTip(tip(QStringLiteral("Повторить"), history.canRedo(), history.redoLabel()));
}

void SafetyNetBinder::historyCommand(bool redo)
{
    TMotivationController &c = *m_workspace.Controller();
    // What a grid or a page still holds is stored by the edge first: it is the last edit.
    m_edge.runUnrecorded([&] {
        if (redo)
            c.redo();
        else
            c.undo();
    });
    // A content page whose item is gone shows what is focused now (nothing, as after a start).
    if (!c.focusedNode().isValid())
        m_navigator.ShowContentPage(QModelIndex(), false);
}

void SafetyNetBinder::btnCheckClick()
{
    QList<CheckItem> problems;
    if (!m_edge.runUnrecorded([&] { problems = WorkspaceOperations::checkTest(m_workspace); }))
        return;
    showPanel(std::move(problems));
}

void SafetyNetBinder::checkAfterImport()
{
    QList<CheckItem> problems;
    if (!m_edge.runUnrecorded([&] { problems = WorkspaceOperations::checkTest(m_workspace); }))
        return;
    // Long enough to be read; then the status bar shows the group's code again.
    ui.StatusBar1->showMessage(TestCheck::summary(problems), 15000);
    if (!problems.isEmpty())
        showPanel(std::move(problems));
}

void SafetyNetBinder::showPanel(QList<CheckItem> problems)
{
    const bool opening = ui.pnlCheck->isHidden();
    ui.pnlCheck->showProblems(std::move(problems));
    if (opening) {
        // A third of the client area for the list each time it opens.
        const int height = ui.clientSplitter->height();
        ui.clientSplitter->setSizes({height - height / 3, height / 3});
    }
    ui.pnlCheck->list()->setFocus();
}

void SafetyNetBinder::gotoProblem(const CheckItem &problem)
{
    using Kind = CheckItem::Kind;
    // The item's page, in the content mode; a target's tab first, since showing the target reads
    // what its shown tab needs.
    m_navigator.openContentMode();
    if (problem.kind == Kind::Interpretation || problem.kind == Kind::Comparison)
        ui.pnlContent_target->showTab(problem.kind == Kind::Interpretation);
    TMotivationController &c = *m_workspace.Controller();
    bool found = false;
    m_edge.run([&] { found = c.focusProblem(problem); });
    if (!found) {
        m_workspace.prompts().warning(QStringLiteral("Внимание"),
                                      QStringLiteral("Элемент не найден. Возможно, он уже изменен; выполните проверку снова."));
        return;
    }
    switch (problem.kind) {
    case Kind::Scale:
        ui.pnlContent_motivation->setCurrentRow(c.scaleRowOf(problem.key));
        break;
    case Kind::Interpretation:
        ui.pnlContent_target->selectInterpretationRow(c.interpretationRowOf(problem.key));
        break;
    default:
        break;
    }
}
