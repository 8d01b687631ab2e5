#pragma once

#include <QObject>

class CommandEdge;
class ContentNavigator;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class TMotivationController;
class Workspace;
namespace Ui { class TfrmMain; }

// The scheme's commands on the toolbar, in the tree's and the chart's popup menu and on their
// keys: add, nest, delete, properties, and the group search.
class SchemeActions : public QObject
{
    Q_OBJECT
public:
    // window: what the dialogs open over.
    SchemeActions(Ui::TfrmMain &ui, Workspace &workspace, const CommandEdge &edge, ContentNavigator &navigator,
                  QWidget *window);

    // The tree's and the chart's popup menus (once there is a controller).
    void bindViews();

    void addNodeCommand(bool nested, bool fromToolbar);
    void deleteNodeCommand(bool fromToolbar);
    void propertiesCommand();
    // The code of the focused group, with the jumps to it (see GroupCodeRename); Shift+F2.
    void groupCodeCommand();
    // "Поиск группы".
    void N23Click();

private:
    bool schemeModeCommandAllowed(bool fromToolbar) const;
    void showEditMenu(const QPoint &globalPos);
    TMotivationController &controller() const;

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    ContentNavigator &m_navigator;
    QWidget *m_window;
    QMenu *m_editMenu;
    QAction *m_groupCode = nullptr;
    QMenu *m_findMenu;
};
