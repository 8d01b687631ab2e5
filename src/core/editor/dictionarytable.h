#pragma once

#include <QPersistentModelIndex>
#include <QSqlTableModel>

class QItemSelectionModel;

class Prompts;
class SchemeNotifier;
class UndoLog;
struct ContentChange;

// One dictionary table edited in place in a grid, a row at a time: an edited row is stored when
// the cursor leaves it. The cursor is the table's own (the grid shows it). On top of that the
// table keeps rows nobody filled in out of the file, and it is the one place that decides when a
// deletion needs the author's word:
// - a row added and not yet stored that holds no text in any field is untouched; it is taken
//   back, never stored, whenever it would otherwise be stored (the cursor leaves it, another row
//   is added, the edits are posted) and when the page is left;
// - "Удалить" on the toolbar deletes at once; a deleting key asks "Удалить запись?" first;
// - a new row is taken back rather than deleted, and an untouched one without a question.
// Each row the table writes, adds or deletes is one step of the edit history, when it has one.
// Once it follows the notifier it announces the rows it writes, and follows the rows of its table
// that others write (an undo): a changed row is read again in place, rows that came or went make
// it read the table again.
class DictionaryTable : public QSqlTableModel
{
    Q_OBJECT
public:
    enum class Deletion { AtOnce, Confirmed };

    DictionaryTable(const QString &table, const QSqlDatabase &db, Prompts &prompts, UndoLog *history = nullptr,
                    QObject *parent = nullptr);

    // The grid's current cell; moving it to another row stores the row it leaves.
    QItemSelectionModel *cursor() const { return m_cursor; }

    // The row added and not yet stored; -1 when there is none.
    int newRow() const;
    // Whether `row` is the new row with no text typed into any of its fields.
    bool isUntouched(int row) const;

    // Takes back the new row when it is untouched; true when a row went.
    bool discardUntouchedNewRow();
    // Stores the row being edited; an untouched new row is taken back instead.
    bool post();

    // An empty row at `row` (kept within the table), after an untouched new row has been taken
    // back and the row being edited stored. The position of the inserted row, or -1 when the
    // edit being stored failed and nothing was added.
    int addRow(int row);

    // Deletes `row`, after asking when `how` says so; false when nothing was deleted (no such
    // row, the answer No, a failed statement). The table is read again afterwards.
    bool deleteRow(int row, Deletion how);

    // Stores the row being edited, as the cursor leaving a row or a closed cell editor ask for:
    // an untouched new row is kept while the cursor is on it and taken back once it is not.
    bool submit() override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    void revertRow(int row) override;

    void follow(SchemeNotifier &notifier);

    // Reads the rows again, the cursor back on the row it stood on (by key), or at the same place
    // when that row went: a table model cannot take in rows written by others one by one.
    void selectKeepingCursor();

protected:
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;
    bool deleteRowFromTable(int row) override;

private:
    // Runs one row's statement as a step of the history.
    template <typename Write> bool asStep(Write &&write);
    void announce(int kind, const QVariant &key);
    void followChanges(const QList<ContentChange> &changes);
    int rowOfKey(const QVariant &key) const;

    Prompts &m_prompts;
    UndoLog *m_history;
    QItemSelectionModel *m_cursor;
    QPersistentModelIndex m_newRow;
    // A new row being taken back moves the cursor off it, which would store it on the way out.
    bool m_reverting = false;
    SchemeNotifier *m_notifier = nullptr;
    // Its own announcements are nothing to follow.
    bool m_announcing = false;
};
