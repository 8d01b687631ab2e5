#pragma once

#include "core/prompts/commandguard.h"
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
