/*
 * Runs each command of the scales page as one pass: settle which row is meant, let the caller's
 * callback or a prompt decide, write through the scale store, then settle the row again. Callbacks
 * for editing, confirming and picking come in as arguments, so no widget is touched here. The row
 * has to be settled again after a write because the store's data set may have grown or shrunk by
 * then. Nothing is remembered between calls; the page passes its row in and takes the result back.
 */
#include "core/scoring/scalecommands.h"

#include "core/prompts/prompts.h"
#include "core/scheme/schemenodedata.h"
#include "core/scoring/scaleusage.h"
#include "core/store/sql.h"

#include <QSqlQuery>

int ScaleCommands::recordRow(int currentRow)
{
    const int rows = m_store.scaleCount();
    if (rows == 0)
        return -1;
    // With 3 rows, -1 gives 0 and 7 gives 2. The empty case has to leave earlier, since the upper
    // bound would be -1, below the lower one.
    return qBound(0, currentRow, rows - 1);
}

int ScaleCommands::addScaleCommand(const SchemeNodeData &focused, int currentRow, const ScaleEditor &editor)
{
    if (focused.Kind != SchemeNodeData::Motivation)
        return currentRow;
    // Taken before the insert: with an empty data set this is -1, which becomes row 0 once the new
    // scale is there.
    const int remembered = recordRow(currentRow);
    RScaleData scale;
    if (!ScaleDialog::EditScale(scale, editor))
        return currentRow;
    m_store.AddScale(scale, focused.ID);
    return recordRow(remembered);
}

int ScaleCommands::editScaleCommand(int currentRow, const ScaleEditor &editor)
{
    const int row = recordRow(currentRow);
    if (row < 0)
        return currentRow;
    RScaleData scale = m_store.scaleAt(row);
    // A cancelled edit gives the settled row, not the one passed in, so a grid on -1 moves to row
    // 0 if there are scales.
    if (!ScaleDialog::EditScale(scale, editor))
        return row;
    m_store.UpdateScale(scale);
    return recordRow(row);
}

int ScaleCommands::deleteScaleCommand(int currentRow, const ScaleDeleteConfirm &confirm)
{
    const int row = recordRow(currentRow);
    if (row < 0)
        return currentRow;
    // A copy, so the caption, name and key stay usable through both questions and the deletion.
    const RScaleData scale = m_store.scaleAt(row);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Вы действительно хотите удалить шкалу \"")
                                                              + scale.Caption + QStringLiteral("\"?")))
        return row;
    ScaleDeleteState usage;
    usage.name = scale.Name;
    {
        // The block ends the busy cursor before the second question opens.
        BusyCursor busy(m_prompts);
        usage.uses = ScaleUsage(m_db).lines(scale.ScaleID, scale.Name);
    }
    // An unused scale skips the second question. A used one is kept when no confirm callback was
    // given.
    if (!usage.uses.isEmpty() && !(confirm && confirm(usage)))
        return row;
    m_store.DeleteScale(scale.ScaleID);
    // Deleting row 4 of 5 leaves 4 rows, so the result is 3; deleting the only row gives -1.
    return recordRow(row);
}

int ScaleCommands::searchScaleCommand(int currentRow, const SearchPicker &picker)
{
    // In SQL a null joined with || makes the whole text null, so ifnull keeps a scale that lacks a
    // caption or a name findable.
    QSqlQuery scales = Sql::run(m_db, QStringLiteral("select ifnull(vcScaleCaption, '') || ' ' || "
                                                     "ifnull(vcScaleName, '') as vcFullScaleName, * from scales "
                                                     "order by vcScaleName"));
    TSearchController search;
    search.DataSet = &scales;
    search.KeyFieldName = QStringLiteral("iScaleID");
    search.DisplayFieldName = QStringLiteral("vcFullScaleName");
    if (!search.Execute(picker))
        return currentRow;
    // The search reads the table itself, while the row comes from the store's data set; a key not
    // loaded there leaves the grid where it was.
    const int found = m_store.rowOfKey(search.ResultKey);
    return found >= 0 ? found : currentRow;
}
