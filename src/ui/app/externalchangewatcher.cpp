/*
 * Polls the open database for outside changes and brings the window in line after a reload. The
 * idle timer and the window's activation both end in check(), which asks ExternalChanges to
 * reload; its reloaded signal then runs followReading(). None of this happens until bind() finds
 * an ExternalChanges object.
 */
#include "ui/app/externalchangewatcher.h"
#include "ui_frmmain.h"

#include "ui/app/contentnavigator.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/store/externalchanges.h"
#include "core/workspace/workspace.h"

#include <QApplication>
#include <QEvent>

ExternalChangeWatcher::ExternalChangeWatcher(Ui::TfrmMain &form, Workspace &workspace, ContentNavigator &navigator,
                                             QObject *parent)
    : QObject(parent), ui(form), m_workspace(workspace), m_navigator(navigator)
{
    m_idle.setInterval(IdleInterval);
    connect(&m_idle, &QTimer::timeout, this, &ExternalChangeWatcher::check);
}

void ExternalChangeWatcher::bind()
{
    ExternalChanges *changes = m_workspace.externalChanges();
    if (!changes)
        return;
    // One bind() per object: a second would connect this again, and followReading() would run
    // twice for each reload.
    connect(changes, &ExternalChanges::reloaded, this, &ExternalChangeWatcher::followReading);
    ui.StatusBar1->window()->installEventFilter(this);
    m_idle.start();
}

void ExternalChangeWatcher::check()
{
    ExternalChanges *changes = m_workspace.externalChanges();
    // An open menu or drop-down also holds the look back. A skipped look is not lost, as the timer
    // asks again 2000 ms later.
    if (!changes || changes->inCommand() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    changes->reloadIfChanged();
}

bool ExternalChangeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        check();
    // The event is only observed, so the window still handles its activation.
    return QObject::eventFilter(watched, event);
}

void ExternalChangeWatcher::followReading()
{
    TMotivationController &c = *m_workspace.Controller();
    // The tree view opens its branches again with the chart's, which the controller opened by key.
    if (c.focusedNode().isValid())
        ui.vst->scrollTo(c.focusedNode());
    ui.vst->viewport()->update();
    // A page whose item is gone shows what is focused now, unless it keeps the author's edits.
    if (!c.focusedNode().isValid() && !ui.pnlContent_group->hasEdits())
        m_navigator.ShowContentPage(QModelIndex(), false);
    ui.StatusBar1->showMessage(QStringLiteral("База данных изменена другой программой — содержимое перечитано"), 15000);
}
