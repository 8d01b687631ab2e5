// The main window's safety net: "Отменить" and "Повторить", and the check's panel.
#include "ui/app/frmmain.h"
#include "ui_frmmain.h"

#include "ui/app/dictionarypage.h"
#include "ui/check/checkpanel.h"
#include "ui/scoring/scalespage.h"
#include "ui/scoring/targetpage.h"

#include "core/check/testcheck.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/undo/undolog.h"

#include <QToolButton>
#include <QTreeView>

void TfrmMain::bindHistory()
{
    // The two arrows take no caption: the toolbar's captions fill the window's width already.
    // Their names stay with them as tooltips and for assistive technology.
    for (QAction *action : {ui->btnUndo, ui->btnRedo}) {
        if (auto *button = qobject_cast<QToolButton *>(ui->AdvMainToolBar->widgetForAction(action))) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAccessibleName(action->text());
        }
    }
    ui->btnUndo->setToolTip(QStringLiteral("Отменить (Ctrl+Z)"));
    ui->btnRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ui->btnRedo->setToolTip(QStringLiteral("Повторить (Ctrl+Y, Ctrl+Shift+Z)"));
    connect(ui->btnUndo, &QAction::triggered, this, [this] { historyCommand(false); });
    connect(ui->btnRedo, &QAction::triggered, this, [this] { historyCommand(true); });
    controller().undoLog().setOnChange([this] { updateHistoryActions(); });
    updateHistoryActions();

    connect(ui->pnlCheck, &CheckPanel::problemActivated, this, &TfrmMain::gotoProblem);
    connect(ui->pnlCheck, &CheckPanel::checkRequested, this, &TfrmMain::btnCheckClick);
}

void TfrmMain::updateHistoryActions()
{
    const UndoLog &history = controller().undoLog();
    ui->btnUndo->setEnabled(history.canUndo());
    ui->btnRedo->setEnabled(history.canRedo());
}

void TfrmMain::historyCommand(bool redo)
{
    // What a grid or a page still holds is stored first: it is the last edit.
    m_functionsPage->commitOpenEditor();
    m_questionTypesPage->commitOpenEditor();
    m_workspace.postDictionaryEdits();
    runCommand(m_workspace.prompts(), [&] {
        if (redo)
            controller().Redo();
        else
            controller().Undo();
    });
    // The dictionaries are no scheme view: they are read again here.
    command([this] {
        for (DictionaryTable *table : {m_workspace.tblFuncEditor(), m_workspace.tblQuestionTypes()}) {
            if (table)
                table->select();
        }
    });
    // A content page whose item is gone shows what is focused now (nothing, as after a start).
    if (!controller().focusedNode().isValid())
        ShowContentPage(QModelIndex(), false);
}

void TfrmMain::btnCheckClick()
{
    controller().commitPageEdits();
    m_workspace.postDictionaryEdits();
    QList<CheckItem> problems;
    if (!runCommand(m_workspace.prompts(), [&] { problems = TestCheck(controller().database()).run(); }))
        return;
    const bool opening = ui->pnlCheck->isHidden();
    ui->pnlCheck->showProblems(std::move(problems));
    if (opening) {
        // A third of the client area for the list each time it opens.
        const int height = ui->clientSplitter->height();
        ui->clientSplitter->setSizes({height - height / 3, height / 3});
    }
    ui->pnlCheck->list()->setFocus();
}

void TfrmMain::gotoProblem(const CheckItem &problem)
{
    using Kind = CheckItem::Kind;
    // The item's page, in the content mode; a target's tab first, since showing the target reads
    // what its shown tab needs.
    if (m_activePanel != PanelContent)
        ui->AdvNavBar1->setCurrentIndex(PanelContent);
    if (problem.kind == Kind::Interpretation || problem.kind == Kind::Comparison)
        ui->pnlContent_target->showTab(problem.kind == Kind::Interpretation);
    TMotivationController &c = controller();
    bool found = false;
    command([&] { found = c.focusProblem(problem); });
    if (!found) {
        m_workspace.prompts().warning(QStringLiteral("Внимание"),
                                      QStringLiteral("Элемент не найден. Возможно, он уже изменен; выполните проверку снова."));
        return;
    }
    switch (problem.kind) {
    case Kind::Scale:
        ui->pnlContent_motivation->setCurrentRow(c.scaleRowOf(problem.key));
        break;
    case Kind::Interpretation:
        ui->pnlContent_target->selectInterpretationRow(c.interpretationRowOf(problem.key));
        break;
    default:
        break;
    }
}
