#pragma once

#include <QObject>
#include <QSqlDatabase>

#include <functional>

struct sqlite3;

// Whether another program (another connection) has committed to the database since the editor
// last read it, and a guard that keeps the editor from writing over such a change.
//
// SQLite's "PRAGMA data_version" changes on a connection only when another connection commits,
// never for the connection's own commits, so the editor's own writes never count. It is read
// between commands: before each command at its edge, and when the window asks (activation, an
// idle timer). Inside a command nothing is read again in the middle of it; instead every
// transaction of the connection is checked as it commits (a commit hook): when the file changed
// under it since the editor last read it, the commit is turned into a rollback, so a command that
// began on content that is no longer stored writes nothing. The edge then reads everything again.
class ExternalChanges : public QObject
{
    Q_OBJECT
public:
    // reload reads the content again (the owner's views, history and pending edits); it may
    // write, over the content as it is now. The guard is on from here.
    ExternalChanges(const QSqlDatabase &db, std::function<void()> reload);
    ~ExternalChanges() override;

    // Between commands: when another program committed since the content was last read (or a
    // write was refused for it), reload runs, reloaded() is told, and true. False, and nothing
    // read, when nothing changed, and inside a command or a reload.
    bool reloadIfChanged();

    // A write of the running command was refused because another program had changed the file.
    bool refusedWrite() const { return m_refused; }

    // A command in progress: no reload in the middle of it. Nested runs count as the outer one.
    class Command
    {
    public:
        explicit Command(ExternalChanges &changes) : m_changes(changes) { ++m_changes.m_commands; }
        ~Command() { --m_changes.m_commands; }
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;

    private:
        ExternalChanges &m_changes;
    };
    bool inCommand() const { return m_commands > 0 || m_reloading; }

signals:
    // The content was read again after another program's change.
    void reloaded();

private:
    static int commitHook(void *self);
    bool changed();
    // The content as stored now is what the editor shows.
    void accept();
    qint64 dataVersion() const;
    unsigned pagerVersion() const;

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    std::function<void()> m_reload;
    qint64 m_known = 0;
    // The pager's own counter moves with this connection's commits as well as with others'; the
    // value it is to have at the next commit when nobody else committed meanwhile.
    unsigned m_expectedPager = 0;
    bool m_refused = false;
    bool m_reloading = false;
    int m_commands = 0;
};
