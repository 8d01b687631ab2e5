#pragma once

#include "ui/app/externalchangewatcher.h"

#include <QObject>

class CommandEdge;
class ContentNavigator;
class DictionaryMode;
class Workspace;
struct CheckItem;
namespace Ui { class TfrmMain; }

// The main window's safety net: "Отменить" and "Повторить" on the toolbar and their keys, the
// check's panel under the page, which takes the author to the item of a problem, and the watch
// over what other programs change in the database.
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
    // After a test came in whole: the check's summary in the status bar, and its panel when it
    // found anything, since a document may bring jumps to groups it lacks.
    void checkAfterImport();
    // Takes the author to the item of a problem.
    void gotoProblem(const CheckItem &problem);

private:
    void showPanel(QList<CheckItem> problems);
    void updateHistoryActions();

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    ContentNavigator &m_navigator;
    DictionaryMode &m_dictionaries;
    ExternalChangeWatcher m_externalChanges;
};
