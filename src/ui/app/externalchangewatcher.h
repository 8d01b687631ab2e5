#pragma once

#include <QObject>
#include <QTimer>

class ContentNavigator;
class Workspace;
namespace Ui { class TfrmMain; }

// Looks, between commands, whether another program (a script) changed the open database: when
// the main window is activated, and every two seconds while the editor is idle. Never while a
// command runs or a modal window is open (a command may be waiting behind it). What a change asks
// of the content is the controller's (see TMotivationController::watchExternalChanges); here the
// window follows: the status bar says so, the scheme tree stays on its node, and a page whose
// item is gone shows nothing.
class ExternalChangeWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int IdleInterval = 2000;

    ExternalChangeWatcher(Ui::TfrmMain &ui, Workspace &workspace, ContentNavigator &navigator,
                          QObject *parent = nullptr);

    // Starts looking (once there is a controller).
    void bind();
    // One look now; nothing while a command runs or a modal window is open.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followReading();

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    ContentNavigator &m_navigator;
    QTimer m_idle;
};
