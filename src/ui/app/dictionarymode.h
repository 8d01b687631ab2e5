#pragma once

#include <QObject>

class DictionaryPage;
class Workspace;
namespace Ui { class TfrmMain; }

// The dictionaries mode of the main window: the functions and the question types grids, the
// list that picks one of them, and what the grids hold until it is posted.
class DictionaryMode : public QObject
{
    Q_OBJECT
public:
    DictionaryMode(Ui::TfrmMain &ui, Workspace &workspace, QObject *parent = nullptr);

    // The grids edit the workspace's tables (once there is a controller).
    void bind();
    // The tables bound again after they were let go.
    void bindTables();
    // Lets go of the tables, their pending edits posted (before the content tables are rebuilt).
    void releaseTables();
    // What an open cell editor or a grid holds goes to the database.
    void storeEdits();
    // Both tables read again.
    void reread();

    // The mode is entered: the page chosen in the list is shown, with the tables read again when
    // another mode's page was on screen.
    void enter();
    // The page chosen in the list.
    void ShowDictionaryPage();
    // The shown grid's columns fitted to its width.
    void fitColumns();

private:
    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    DictionaryPage *m_functionsPage = nullptr;
    DictionaryPage *m_questionTypesPage = nullptr;
};
