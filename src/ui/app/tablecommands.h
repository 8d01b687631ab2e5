#pragma once

#include <QObject>

class CommandEdge;
class QAction;
class QWidget;
class Workspace;

// "Экспорт в таблицу…" and "Импорт из таблицы…": the questions and answers as a spreadsheet file
// and back, the import after its preview (TfrmTableImport) and as one step of the history.
class TableCommands : public QObject
{
    Q_OBJECT
public:
    TableCommands(Workspace &workspace, const CommandEdge &edge, QWidget *window);

    QAction *exportAction() const { return m_export; }
    QAction *importAction() const { return m_import; }

    void exportTable();
    void importTable();

private:
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    QWidget *m_window;
    QAction *m_export;
    QAction *m_import;
};
