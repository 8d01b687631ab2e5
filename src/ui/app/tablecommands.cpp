/*
 * Offers two actions that carry the workspace's questions to a CSV file and back. Each command
 * asks for the path first and ends quietly without a controller or a path; only then does the
 * transfer go through the command edge, unrecorded for the export and recorded for the import.
 */
#include "ui/app/tablecommands.h"

#include "ui/app/commandedge.h"
#include "ui/app/frmtableimport.h"

#include "core/interchange/tabletransfer.h"

#include <QAction>
#include <QFileInfo>

TableCommands::TableCommands(Workspace &workspace, const CommandEdge &edge, QWidget *window)
    : QObject(window),
      m_workspace(workspace),
      m_edge(edge),
      m_window(window),
      m_export(new QAction(QStringLiteral("Экспорт в таблицу…"), this)),
      m_import(new QAction(QStringLiteral("Импорт из таблицы…"), this))
{
    m_export->setObjectName(QStringLiteral("btnTableExport"));
    m_import->setObjectName(QStringLiteral("btnTableImport"));
    connect(m_export, &QAction::triggered, this, &TableCommands::exportTable);
    connect(m_import, &QAction::triggered, this, &TableCommands::importTable);
}

void TableCommands::exportTable()
{
    if (!m_workspace.Controller())
        return;
    QString path = m_workspace.prompts().saveFileName(QStringLiteral("Экспорт в таблицу"),
                                                      QStringLiteral("Таблицы CSV|*.csv"), QString());
    if (path.isEmpty())
        return;
    // Only a name without any suffix is completed: "plan" becomes "plan.csv", while "plan.txt" and
    // "plan.v2" stay as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // Reading only: no step of the history.
    m_edge.runUnrecorded([&] { TableTransfer::exportTable(*m_workspace.Controller(), path); });
}

void TableCommands::importTable()
{
    if (!m_workspace.Controller())
        return;
    const QString path = m_workspace.prompts().openFileName(QStringLiteral("Таблицы CSV|*.csv"));
    if (path.isEmpty())
        return;
    // The file is chosen before this point, so cancelling the file box starts no command.
    m_edge.run([&] {
        TableTransfer::importTable(*m_workspace.Controller(), m_workspace.prompts(), path,
                                   TfrmTableImport::editor(m_window));
    });
}
