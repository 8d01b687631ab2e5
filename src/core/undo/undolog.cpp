#include "core/undo/undolog.h"

#include "core/store/contentparents.h"
#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QHash>
#include <QPair>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

namespace {

// Statements run per call into the engine while a step is replayed: big enough that a cascade
// of many thousand rows is a few hundred calls, small enough to keep the text short.
constexpr qint64 ReplayBatch = 1000;

sqlite3 *handleOf(const QSqlDatabase &db)
{
    sqlite3 *handle = Sql::sqliteHandle(db);
    if (!handle)
        throw DatabaseError(QStringLiteral("Соединение не является базой SQLite"));
    return handle;
}

QString identifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

struct Column
{
    QString name;
    bool rowidAlias = false;
};

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> columns;
    int keyColumns = 0;
    QSqlQuery info = Sql::run(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:1, 'main')"),
                              Sql::args(table));
    while (info.next()) {
        Column column;
        column.name = info.value(0).toString();
        const bool key = info.value(2).toInt() > 0;
        keyColumns += key ? 1 : 0;
        column.rowidAlias = key && info.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        columns << column;
    }
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("Нет таблицы %1").arg(table));
    if (keyColumns != 1) {
        for (Column &column : columns)
            column.rowidAlias = false;
    }
    return columns;
}

// Consecutive entries that put rows of one table back, or take them away, become one
// statement: a cascade replays as a few hundred statements instead of one per row, and the
// engine parses a row's values once either way. The rows are independent of each other, so
// one statement does what the run of them did, its triggers firing row by row as before.
QStringList merged(const QStringList &statements)
{
    static const QString values = QStringLiteral(" VALUES(");
    static const QString byRowid = QStringLiteral(" WHERE rowid=");
    QStringList out;
    QString prefix;
    QStringList parts;
    bool inserting = false;
    auto flush = [&] {
        if (parts.isEmpty())
            return;
        if (parts.size() == 1)
            out << prefix + (inserting ? values + parts.first() : byRowid + parts.first());
        else if (inserting)
            out << prefix + QStringLiteral(" VALUES(") + parts.join(QLatin1String(",("));
        else
            out << prefix + QStringLiteral(" WHERE rowid IN (") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
        parts.clear();
    };
    for (const QString &statement : statements) {
        qsizetype at = -1;
        bool insert = false;
        if (statement.startsWith(QLatin1String("INSERT INTO main.\""))) {
            at = statement.indexOf(values);
            insert = true;
        } else if (statement.startsWith(QLatin1String("DELETE FROM main.\""))) {
            at = statement.indexOf(byRowid);
        }
        if (at < 0) {
            flush();
            out << statement;
            continue;
        }
        const QString head = statement.left(at);
        if (parts.isEmpty() || head != prefix || insert != inserting) {
            flush();
            prefix = head;
            inserting = insert;
        }
        // An insert keeps its closing parenthesis, given back by the join or by the single form.
        parts << statement.mid(at + (insert ? values.size() : byRowid.size()));
    }
    flush();
    return out;
}

QString triggerName(const QString &table, const char *event)
{
    return QStringLiteral("undo_%1_%2").arg(table, QLatin1String(event));
}

// A recording trigger: its name, and the text after "CREATE TEMP TRIGGER " that makes it. The
// engine keeps that text as "CREATE TRIGGER " + body, which is how a trigger made for other
// columns is told from one that fits the table as it is now.
struct Trigger
{
    QString name;
    QString body;
    QString create() const { return QStringLiteral("CREATE TEMP TRIGGER ") + body; }
    QString stored() const { return QStringLiteral("CREATE TRIGGER ") + body; }
};

// The three triggers of one table. Each writes one statement of SQL text into the log; the
// values in it are put there by quote(), so whatever a column holds comes back exactly. Beside
// the text each entry names the table, the row and what running it does to the row (a
// ContentChange kind), so a replay can tell the views which rows it touched.
QList<Trigger> triggersFor(const QSqlDatabase &db, const QString &table)
{
    const QList<Column> columns = columnsOf(db, table);
    const QString target = QStringLiteral("main.") + identifier(table);
    // The text of an SQL string literal inside the trigger (its quotes doubled).
    auto literal = [](const QString &text) {
        QString inner = text;
        inner.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    };
    bool aliased = false;
    QStringList names, oldValues, assignments, changed;
    for (const Column &column : columns) {
        const QString name = identifier(column.name);
        aliased = aliased || column.rowidAlias;
        names << name;
        oldValues << QStringLiteral("quote(old.%1)").arg(name);
        assignments << literal(name + QLatin1Char('=')) + QStringLiteral("||quote(old.%1)").arg(name);
        changed << QStringLiteral("old.%1 IS NOT new.%1").arg(name);
    }
    if (!aliased) {
        names.prepend(QStringLiteral("rowid"));
        oldValues.prepend(QStringLiteral("old.rowid"));
        changed << QStringLiteral("old.rowid IS NOT new.rowid");
    }
    const QString comma = QStringLiteral("||','||");
    const QString tableName = literal(table);

    const Trigger onInsert{
        triggerName(table, "insert"),
        QStringLiteral("%1 AFTER INSERT ON %2 BEGIN "
                       "INSERT INTO undolog(sql, tbl, rid, op) VALUES(%3||new.rowid, %4, new.rowid, %5); END")
            .arg(triggerName(table, "insert"), target, literal(QStringLiteral("DELETE FROM %1 WHERE rowid=").arg(target)),
                 tableName)
            .arg(int(ContentChange::Removed))};
    const Trigger onDelete{
        triggerName(table, "delete"),
        QStringLiteral("%1 AFTER DELETE ON %2 BEGIN "
                       "INSERT INTO undolog(sql, tbl, rid, op) VALUES(%3||%4||')', %5, old.rowid, %6); END")
            .arg(triggerName(table, "delete"), target,
                 literal(QStringLiteral("INSERT INTO %1(%2) VALUES(").arg(target, names.join(QLatin1Char(',')))),
                 oldValues.join(comma), tableName)
            .arg(int(ContentChange::Inserted))};
    // An update that leaves every value as it was is no change, so a command that rewrites a
    // field with its own value leaves no step.
    const Trigger onUpdate{
        triggerName(table, "update"),
        QStringLiteral("%1 AFTER UPDATE ON %2 WHEN %3 BEGIN "
                       "INSERT INTO undolog(sql, tbl, rid, op) VALUES(%4||%5||' WHERE rowid='||new.rowid, %6, new.rowid, %7); END")
            .arg(triggerName(table, "update"), target, changed.join(QLatin1String(" OR ")),
                 literal(QStringLiteral("UPDATE %1 SET ").arg(target)), assignments.join(comma), tableName)
            .arg(int(ContentChange::Changed))};
    return {onInsert, onDelete, onUpdate};
}

}

// What a replay does to one row, in the order it runs: the first entry of the row tells whether
// the row was there before (an entry that puts it back says it was not), the last whether it is
// there after (one that takes it away says it is not).
struct UndoLog::TouchedRow
{
    QString table;
    int key = 0;
    int first = ContentChange::Changed;
    int last = ContentChange::Changed;
    int parentBefore = 0;
};

UndoLog::UndoLog(const QSqlDatabase &db)
    : m_db(db)
{
}

void UndoLog::install()
{
    // seq is the rowid: the ranges of the steps are read and dropped by it. "late" marks the
    // entries that put sqlite_sequence back; they run after the rows of their step.
    // tbl, rid and op name the row an entry puts back, takes away or changes (none for "late").
    Sql::run(m_db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS undolog (seq INTEGER PRIMARY KEY, sql TEXT NOT NULL, "
                                  "late INTEGER NOT NULL DEFAULT 0, tbl TEXT, rid INTEGER, op INTEGER)"));
    Sql::run(m_db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS undosequence (name TEXT PRIMARY KEY, seq INTEGER)"));
    m_installed = true;
    m_known = top();
    if (m_recording)
        createTriggers();
}

void UndoLog::createTriggers()
{
    // A trigger left from before a change of the tables' columns (a migration) would record rows
    // that no longer fit: whatever differs from what the table needs now is made again.
    for (const QString &table : Schema::recordedTableNames()) {
        for (const Trigger &trigger : triggersFor(m_db, table)) {
            const QVariant stored = Sql::scalar(
                m_db, QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE type = 'trigger' AND name = :1"),
                Sql::args(trigger.name));
            if (stored.toString() == trigger.stored())
                continue;
            if (stored.isValid())
                Sql::run(m_db, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(trigger.name));
            Sql::run(m_db, trigger.create());
        }
    }
}

void UndoLog::dropTriggers()
{
    static const char *const events[] = {"insert", "delete", "update"};
    for (const QString &table : Schema::recordedTableNames()) {
        for (const char *event : events)
            Sql::run(m_db, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(table, event)));
    }
}

qint64 UndoLog::top() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT coalesce(max(seq), 0) FROM temp.undolog")).toLongLong();
}

// sqlite_sequence takes no triggers, yet an undone insert must give its key back, or the next
// insert numbers differently from the way it did before the undo. Its values are kept when a
// run begins and entries marked late put them back once the rows of the step have been
// replayed (a row put back would otherwise raise the sequence again).
void UndoLog::snapshotSequences()
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM temp.undosequence"));
    Sql::exec(m_db, QStringLiteral("INSERT INTO temp.undosequence (name, seq) SELECT name, seq FROM main.sqlite_sequence"));
}

void UndoLog::logSequenceChanges()
{
    Sql::exec(m_db, QStringLiteral(
        "INSERT INTO temp.undolog (sql, late) "
        "SELECT 'UPDATE main.sqlite_sequence SET seq='||quote(s.seq)||' WHERE name='||quote(s.name), 1 "
        "FROM temp.undosequence s JOIN main.sqlite_sequence c ON c.name = s.name WHERE c.seq IS NOT s.seq "
        "UNION ALL "
        "SELECT 'DELETE FROM main.sqlite_sequence WHERE name='||quote(c.name), 1 FROM main.sqlite_sequence c "
        "WHERE c.name NOT IN (SELECT name FROM temp.undosequence) "
        "UNION ALL "
        // By the time this entry runs, the rows put back before it may have made the table's
        // sequence row again: it takes that one away, or the table would have two.
        "SELECT 'DELETE FROM main.sqlite_sequence WHERE name='||quote(s.name)||';"
        "INSERT INTO main.sqlite_sequence (name, seq) VALUES('||quote(s.name)||','||quote(s.seq)||')', 1 "
        "FROM temp.undosequence s WHERE s.name NOT IN (SELECT name FROM main.sqlite_sequence)"));
}

void UndoLog::dropRange(const Range &range)
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM temp.undolog WHERE seq BETWEEN :1 AND :2"),
              Sql::args(range.first, range.last));
}

void UndoLog::changed() const
{
    if (m_changed)
        m_changed();
}

void UndoLog::pushStep(const Range &range)
{
    for (const Range &dropped : std::as_const(m_redo))
        dropRange(dropped);
    m_redo.clear();
    m_undo.append(range);
    m_known = top();
}

void UndoLog::takeLooseEntries()
{
    if (!m_installed || !m_recording)
        return;
    const qint64 now = top();
    if (now <= m_known)
        return;
    const QVariant here = context();
    pushStep({m_known + 1, now, here, here, QString()});
    changed();
}

bool UndoLog::hasLooseEntries() const
{
    if (!m_installed || !m_recording || m_depth > 0)
        return false;
    try {
        return top() > m_known;
    } catch (const DatabaseError &) {
        // The log cannot be read: neither can its entries be undone.
        return false;
    }
}

void UndoLog::beginStep(const QString &label)
{
    if (m_depth == 0 && m_installed && m_recording) {
        takeLooseEntries();
        m_stepStart = top();
        snapshotSequences();
        m_stepBefore = context();
        m_stepLabel.clear();
    }
    if (m_stepLabel.isEmpty())
        m_stepLabel = label;
    ++m_depth;
}

void UndoLog::endStep()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0 || !m_installed || !m_recording)
        return;
    // The step's own bookkeeping inserts rows; whoever inserted a row in the step still reads
    // that row's id afterwards (a grid re-reads the row it added by it).
    sqlite3 *handle = Sql::sqliteHandle(m_db);
    const sqlite3_int64 lastInserted = handle ? sqlite3_last_insert_rowid(handle) : 0;
    const auto keepLastInserted = qScopeGuard([&] {
        if (handle)
            sqlite3_set_last_insert_rowid(handle, lastInserted);
    });
    try {
        // A command whose transaction rolled back took its entries with it: what is left above
        // the mark is what it really changed.
        if (top() <= m_stepStart)
            return;
        logSequenceChanges();
        pushStep({m_stepStart + 1, top(), m_stepBefore, context(), m_stepLabel});
    } catch (const DatabaseError &) {
        // The log cannot be read: what the step did stays loose and is taken as a step of its
        // own at the next beginning, or forgotten with the history.
        return;
    }
    changed();
}

UndoLog::Range UndoLog::replay(const Range &range)
{
    if (m_depth > 0)
        throw DatabaseError(QStringLiteral("Отмена внутри команды"));
    sqlite3 *handle = handleOf(m_db);
    Sql::Transaction transaction(m_db);
    const qint64 start = top();
    const std::optional<QList<TouchedRow>> touched = touchedRows(range);
    snapshotSequences();
    QSqlQuery read(m_db);
    read.setForwardOnly(true);
    if (!read.prepare(QStringLiteral("SELECT sql FROM temp.undolog WHERE seq BETWEEN :1 AND :2 AND late = :3 ORDER BY seq DESC")))
        throw DatabaseError(Sql::errorText(read.lastError()));
    auto run = [&](qint64 low, qint64 high, int late) {
        read.bindValue(QStringLiteral(":1"), low);
        read.bindValue(QStringLiteral(":2"), high);
        read.bindValue(QStringLiteral(":3"), late);
        if (!read.exec())
            throw DatabaseError(Sql::errorText(read.lastError()));
        QStringList statements;
        while (read.next())
            statements << read.value(0).toString();
        read.finish();
        if (statements.isEmpty())
            return;
        const QByteArray script = merged(statements).join(QLatin1String(";\n")).toUtf8();
        char *error = nullptr;
        if (sqlite3_exec(handle, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = error ? QString::fromUtf8(error) : QStringLiteral("Ошибка базы данных");
            sqlite3_free(error);
            throw DatabaseError(text);
        }
    };
    // Backwards a batch at a time: the run appends its own inverses above start, out of the way
    // of the entries still to be read.
    for (qint64 high = range.last; high >= range.first; high -= ReplayBatch)
        run(qMax(range.first, high - ReplayBatch + 1), high, 0);
    run(range.first, range.last, 1);
    dropRange(range);
    const qint64 ran = top();
    if (ran > start)
        logSequenceChanges();
    noteChanges(touched);
    const Range inverse{start + 1, top(), range.before, range.after, range.label};
    transaction.commit();
    m_known = top();
    return inverse;
}

std::optional<QList<UndoLog::TouchedRow>> UndoLog::touchedRows(const Range &range)
{
    const qint64 count = Sql::scalar(m_db,
                                     QStringLiteral("SELECT count(*) FROM temp.undolog WHERE seq BETWEEN :1 AND :2 AND late = 0"),
                                     Sql::args(range.first, range.last))
                             .toLongLong();
    if (count > changeLimit)
        return std::nullopt;
    QList<TouchedRow> rows;
    QHash<QPair<QString, int>, qsizetype> at;
    QSqlQuery entries = Sql::run(m_db,
                                 QStringLiteral("SELECT tbl, rid, op FROM temp.undolog WHERE seq BETWEEN :1 AND :2 "
                                                "AND late = 0 AND tbl IS NOT NULL ORDER BY seq DESC"),
                                 Sql::args(range.first, range.last));
    while (entries.next()) {
        const QString table = entries.value(0).toString();
        const int key = entries.value(1).toInt();
        const int op = entries.value(2).toInt();
        const auto found = at.constFind({table, key});
        if (found != at.constEnd()) {
            rows[*found].last = op;
            continue;
        }
        at.insert({table, key}, rows.size());
        rows << TouchedRow{table, key, op, op, 0};
    }
    entries.finish();
    // A row the run takes away is read now, while its holder is still there to read.
    for (TouchedRow &row : rows) {
        if (row.first != ContentChange::Inserted)
            row.parentBefore = ContentParents::parentOf(m_db, row.table, row.key);
    }
    return rows;
}

void UndoLog::noteChanges(const std::optional<QList<TouchedRow>> &touched)
{
    if (!touched) {
        m_lastChanges.reset();
        return;
    }
    ContentChanges changes;
    for (const TouchedRow &row : *touched) {
        const bool before = row.first != ContentChange::Inserted;
        const bool after = row.last != ContentChange::Removed;
        if (!before && !after)
            continue;
        ContentChange change;
        change.kind = !before ? ContentChange::Inserted : after ? ContentChange::Changed : ContentChange::Removed;
        change.table = row.table;
        change.key = row.key;
        change.parentKey = after ? ContentParents::parentOf(m_db, row.table, row.key) : row.parentBefore;
        changes << change;
    }
    m_lastChanges = changes;
}

QString UndoLog::undoLabel() const
{
    return m_undo.isEmpty() || hasLooseEntries() ? QString() : m_undo.last().label;
}

QString UndoLog::redoLabel() const
{
    return canRedo() ? m_redo.last().label : QString();
}

std::optional<UndoLog::Range> UndoLog::move(QList<Range> &from, QList<Range> &to)
{
    m_lastChanges = ContentChanges();
    takeLooseEntries();
    if (from.isEmpty())
        return std::nullopt;
    const Range inverse = replay(from.last());
    from.removeLast();
    if (inverse.last >= inverse.first)
        to.append(inverse);
    changed();
    return inverse;
}

std::optional<QVariant> UndoLog::undo()
{
    const std::optional<Range> undone = move(m_undo, m_redo);
    return undone ? std::optional<QVariant>(undone->before) : std::nullopt;
}

std::optional<QVariant> UndoLog::redo()
{
    const std::optional<Range> redone = move(m_redo, m_undo);
    return redone ? std::optional<QVariant>(redone->after) : std::nullopt;
}

void UndoLog::clear()
{
    const bool had = canUndo() || canRedo();
    m_undo.clear();
    m_redo.clear();
    if (m_installed)
        Sql::exec(m_db, QStringLiteral("DELETE FROM temp.undolog"));
    m_known = 0;
    if (had)
        changed();
}

void UndoLog::setRecording(bool on)
{
    if (on == m_recording)
        return;
    if (!m_installed) {
        m_recording = on;
        return;
    }
    if (on) {
        createTriggers();
        m_recording = true;
    } else {
        m_recording = false;
        dropTriggers();
        clear();
    }
}

UndoLog::Suspend::Suspend(UndoLog &log)
    : m_log(log)
    , m_was(log.isRecording())
{
    m_log.setRecording(false);
}

UndoLog::Suspend::~Suspend()
{
    try {
        m_log.setRecording(m_was);
    } catch (const DatabaseError &error) {
        // The triggers could not come back; without them nothing is recorded, and the history
        // was already forgotten. Nobody may go on believing edits can be taken back.
        if (m_log.m_recordingLost)
            m_log.m_recordingLost(error.text());
    }
}
