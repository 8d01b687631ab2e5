#pragma once

#include "core/undo/undoablecommand.h"
#include "core/workspace/workspace.h"

#include <functional>
#include <utility>
#include <vector>

// The one edge every command of the main window goes through. Content another program changed
// since it was read is read again first, and the command does not run; what a page or a grid
// still holds is stored next, so that a command never works on content older than the screen;
// then the command runs, what it changed is one step of the edit history, and a database error is
// shown with its own text and goes no further.
class CommandEdge
{
public:
    explicit CommandEdge(Workspace &workspace) : m_workspace(workspace) {}
    CommandEdge(const CommandEdge &) = delete;
    CommandEdge &operator=(const CommandEdge &) = delete;

    // Something that may hold what the author typed and has not stored yet. Each store is a
    // command of its own (a step of the history when it changes anything) and does nothing when
    // there is nothing pending, so storing twice is harmless.
    void addPendingEdits(std::function<void()> store) { m_pending.push_back(std::move(store)); }
    void storePendingEdits() const
    {
        for (const std::function<void()> &store : m_pending)
            store();
    }

    template <typename Command>
    bool run(Command &&command) const
    {
        return runOn(m_workspace.history(), std::forward<Command>(command));
    }

    // The same for a command that is no step of the history: undo and redo move through it, the
    // check only reads.
    template <typename Command>
    bool runUnrecorded(Command &&command) const
    {
        return runOn(nullptr, std::forward<Command>(command));
    }

private:
    template <typename Command>
    bool runOn(UndoLog *history, Command &&command) const
    {
        // The pending edits are the reading's to store or keep: they were typed over the old content.
        ExternalChanges *outside = m_workspace.externalChanges();
        if (outside && outside->reloadIfChanged())
            return false;
        storePendingEdits();
        return runCommand(m_workspace.prompts(), history, outside, std::forward<Command>(command));
    }

    Workspace &m_workspace;
    std::vector<std::function<void()>> m_pending;
};
