#pragma once

#include "core/store/contentchange.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Undo and redo of the content tables, recorded by the database itself: temporary triggers on
// the ten content tables and the answer sets write the inverse of every changed row, as SQL text
// built by SQLite's quote(), into a temporary log on the same connection. A step is the run of
// log entries one command left between beginStep() and endStep(); undo() runs a step's entries backwards in
// one transaction, and the triggers record what that run did as the matching redo step. Each
// entry names the row it touches, so a replay tells exactly which rows it put back, took away or
// changed (lastChanges()), and the views follow those rows instead of reading everything again.
//
// The log lives in the connection's temp schema, so it joins whatever transaction a command
// runs: a command that rolls back takes its entries with it.
class UndoLog
{
public:
    explicit UndoLog(const QSqlDatabase &db);
    UndoLog(const UndoLog &) = delete;
    UndoLog &operator=(const UndoLog &) = delete;

    // Creates the log and the triggers on the connection; running it again changes nothing but
    // the triggers that no longer fit their table's columns (after a migration), which are made
    // again. Throws DatabaseError.
    void install();

    // One command's changes. Nested pairs count as the outer one. A step that logged nothing is
    // no step; one that did drops whatever could be redone. Changes made outside any step become
    // a step of their own before the next one begins, so none is ever left out of the history.
    // beginStep throws DatabaseError (and then no step is open); endStep never throws.
    // The label says what the step does ("удаление группы «…»"); the first one given to an open
    // step is its label, so the window's edge opens the step and the command that knows what it
    // does names it with a nested one.
    void beginStep(const QString &label = QString());
    void endStep();
    bool inStep() const { return m_depth > 0; }

    // A step as a scope; its end closes it whichever way the scope is left.
    class Step
    {
    public:
        explicit Step(UndoLog &log, const QString &label = QString()) : m_log(log) { m_log.beginStep(label); }
        ~Step() { m_log.endStep(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        UndoLog &m_log;
    };

    // What the owner wants back when a step is undone or redone (say, which item was focused):
    // asked for when a step begins and when it ends. undo() gives what it was at the beginning,
    // redo() what it was at the end.
    void setContext(std::function<QVariant()> context) { m_context = std::move(context); }
    // Told whenever canUndo() or canRedo() may have changed.
    void setOnChange(std::function<void()> changed) { m_changed = std::move(changed); }

    // Changes made outside any step (a window that gives its commands without the history) can
    // be undone as the step they become, and they leave nothing to redo.
    bool canUndo() const { return !m_undo.isEmpty() || hasLooseEntries(); }
    bool canRedo() const { return !m_redo.isEmpty() && !hasLooseEntries(); }
    // The labels of the step undo() and redo() would run; empty when there is none or it has none.
    QString undoLabel() const;
    QString redoLabel() const;

    // Run the last step backwards (forwards) in one transaction of their own and give the step's
    // context; nothing happens when there is nothing to do, and nothing is given. On a database
    // error the step stays where it was and the error is thrown (DatabaseError). Not to be
    // called inside a step or a transaction.
    std::optional<QVariant> undo();
    std::optional<QVariant> redo();
    // The rows the last undo() or redo() put back (Inserted), took away (Removed) or changed, one
    // entry per row, each with its holder as the database holds it (a removed row's as it held
    // it before). Nothing when that run touched more than `limit` rows: it is then cheaper to
    // read the views again than to tell them row by row (and no holder is read).
    std::optional<ContentChanges> lastChanges() const { return m_lastChanges; }
    static constexpr int changeLimit = 2000;

    // Forgets every step.
    void clear();

    // Bulk work that replaces the content (the import) is not recorded: the triggers are dropped
    // while recording is off, so the work pays nothing for them. Turning recording off forgets
    // the history, since inverses recorded before unrecorded changes would no longer fit.
    void setRecording(bool on);
    bool isRecording() const { return m_recording; }

    // Told when recording could not be turned back on (the message of the engine): from then on
    // nothing is recorded and nothing can be taken back.
    void setOnRecordingLost(std::function<void(const QString &)> lost) { m_recordingLost = std::move(lost); }

    // Recording off for the life of a scope.
    class Suspend
    {
    public:
        explicit Suspend(UndoLog &log);
        ~Suspend();
        Suspend(const Suspend &) = delete;
        Suspend &operator=(const Suspend &) = delete;

    private:
        UndoLog &m_log;
        bool m_was;
    };

private:
    // Log entries first..last (seq, inclusive), with the owner's context before and after.
    struct Range
    {
        qint64 first = 0;
        qint64 last = 0;
        QVariant before;
        QVariant after;
        QString label;
    };

    qint64 top() const;
    QVariant context() const { return m_context ? m_context() : QVariant(); }
    void changed() const;
    // Entries above the last step that no step took (changes made outside any step).
    void takeLooseEntries();
    bool hasLooseEntries() const;
    void pushStep(const Range &range);
    void snapshotSequences();
    void logSequenceChanges();
    void dropRange(const Range &range);
    void dropTriggers();
    void createTriggers();
    // Runs one range backwards and gives the range its own inverses took.
    Range replay(const Range &range);
    // The rows the entries of the range touch, in the order a replay runs them, each with its
    // holder before the run; nothing when they are more than changeLimit.
    struct TouchedRow;
    std::optional<QList<TouchedRow>> touchedRows(const Range &range);
    void noteChanges(const std::optional<QList<TouchedRow>> &touched);
    // Replays the last step of `from` and keeps its inverse on `to`; nothing with nothing to do.
    std::optional<Range> move(QList<Range> &from, QList<Range> &to);

    QSqlDatabase m_db;
    QList<Range> m_undo;
    QList<Range> m_redo;
    int m_depth = 0;
    qint64 m_stepStart = 0;
    QVariant m_stepBefore;
    QString m_stepLabel;
    std::optional<ContentChanges> m_lastChanges;
    std::function<void(const QString &)> m_recordingLost;
    // The log's top when the history last accounted for every entry.
    qint64 m_known = 0;
    std::function<QVariant()> m_context;
    std::function<void()> m_changed;
    bool m_installed = false;
    bool m_recording = true;
};
