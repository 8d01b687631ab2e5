#pragma once

#include "core/scoring/scaledialog.h"
#include "core/scoring/scalestore.h"
#include "core/search/tsearchcontroller.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class Prompts;
struct SchemeNodeData;

// What the deletion dialog shows: the scale's name and the lines that say where it is used.
struct ScaleDeleteState
{
    QString name;
    QStringList uses;
};

// Shows the deletion dialog over the state; true when the person pressed "Удалить".
using ScaleDeleteConfirm = std::function<bool(ScaleDeleteState &)>;

// The commands of the scales page. The grid's current row is the page's: each command takes the
// row the grid stands on (-1 for none) and gives the row the grid should stand on afterwards.
// Like a data set, the grid always stands on a row while it has any: a row outside the data set
// is taken as the nearest one, and after a change the remembered row is kept when it still
// exists, else the last row (-1 once the data set is empty). Database errors throw DatabaseError.
class ScaleCommands
{
public:
    ScaleCommands(const QSqlDatabase &db, ScaleStore &store, Prompts &prompts)
        : m_db(db), m_store(store), m_prompts(prompts)
    {
    }

    // "Добавить": only with a motivation focused; the new scale belongs to it.
    int addScaleCommand(const SchemeNodeData &focused, int currentRow, const ScaleEditor &editor);
    // "Править" (and a double-click on the grid): the scale of the current row.
    int editScaleCommand(int currentRow, const ScaleEditor &editor);
    // "Удалить": asks, then shows where the scale is used, if anywhere, and asks again.
    int deleteScaleCommand(int currentRow, const ScaleDeleteConfirm &confirm);
    // "Поиск": every scale as its caption and name; the chosen one becomes the current row.
    int searchScaleCommand(int currentRow, const SearchPicker &picker);

private:
    // The row the data set stands on for the grid's row; -1 when it has none.
    int recordRow(int currentRow);

    QSqlDatabase m_db;
    ScaleStore &m_store;
    Prompts &m_prompts;
};
