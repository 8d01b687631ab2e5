#pragma once

#include "core/prompts/commandguard.h"
#include "core/store/externalchanges.h"
#include "core/undo/undolog.h"

// The same edge for a command that may change the content: whatever it changed is one step of
// the history, however it ends. Without a history (nullptr) it is the plain edge.
template <typename Command>
bool runCommand(Prompts &prompts, UndoLog *history, Command &&command)
{
    if (!history)
        return runCommand(prompts, std::forward<Command>(command));
    return runCommand(prompts, [&] {
        UndoLog::Step step(*history);
        command();
    });
}

// The edge of an editor that shares its database with other programs (outside: nullptr for none).
// A command never starts on content another program has changed since it was read: the content
// is read again instead, and the command does not run. A change that comes while the command
// runs (behind a dialog) refuses the command's writes as they commit; the command stops without
// an error box and the content is read again. True when the command ran to its end.
template <typename Command>
bool runCommand(Prompts &prompts, UndoLog *history, ExternalChanges *outside, Command &&command)
{
    if (!outside)
        return runCommand(prompts, history, std::forward<Command>(command));
    if (outside->reloadIfChanged())
        return false;
    bool ran = false;
    {
        const ExternalChanges::Command running(*outside);
        ran = runCommand(prompts, history, [&] {
            try {
                command();
            } catch (const OperationError &) {
                if (!outside->refusedWrite())
                    throw;
            }
        });
    }
    // Also when a nested command's write was the one refused; inside an outer command the
    // outer edge reads again.
    if (!outside->refusedWrite())
        return ran;
    outside->reloadIfChanged();
    return false;
}
