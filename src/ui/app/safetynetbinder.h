#pragma once

#include <QObject>

class CommandEdge;
class ContentNavigator;
class DictionaryMode;
class Workspace;
struct CheckItem;
namespace Ui { class TfrmMain; }

// The main window's safety net: "Отменить" and "Повторить" on the toolbar and their keys, and
// the check's panel under the page, which takes the author to the item of a problem.
class SafetyNetBinder : public QObject
{
    Q_OBJECT
public:
    SafetyNetBinder(Ui::TfrmMain &ui, Workspace &workspace, const CommandEdge &edge, ContentNavigator &navigator,
                    DictionaryMode &dictionaries, QObject *parent = nullptr);
    ~SafetyNetBinder() override;

    // The two actions follow the history (once there is a controller).
    void bind();

    // The last edit taken back (redo: made again).
    void historyCommand(bool redo);
    // "Проверка": the problems of the test in the panel under the page.
    void btnCheckClick();
    // Takes the author to the item of a problem.
    void gotoProblem(const CheckItem &problem);

private:
    void updateHistoryActions();

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    ContentNavigator &m_navigator;
    DictionaryMode &m_dictionaries;
};
