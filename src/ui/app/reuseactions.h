#pragma once

#include "core/reuse/reusecommands.h"

#include <QObject>

class CommandEdge;
class ContentNavigator;
class QWidget;
class TMotivationController;
class Workspace;
namespace Ui { class TfrmMain; }

// Duplicate, copy, cut and paste in the scheme tree and the question tree, and the question
// tree's answer lines and answer sets: the keys and menu entries of both trees reach the
// commands here, and the clipboard is read and written here.
class ReuseActions : public QObject
{
    Q_OBJECT
public:
    ReuseActions(Ui::TfrmMain &ui, Workspace &workspace, const CommandEdge &edge, ContentNavigator &navigator,
                 QWidget *window);

    // Once there is a controller.
    void bind();

private:
    using From = ReuseCommands::From;

    void duplicate(From from);
    void copy(From from, bool cut);
    void paste(From from);
    ReuseCommands commands() const;
    TMotivationController &controller() const;

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    ContentNavigator &m_navigator;
    QWidget *m_window;
};
