#pragma once

#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"

// Runs one command at its edge: a failed operation stops it and is shown in the standard error box
// with the engine's own text, and never travels further (least of all into the event loop).
// True when the command ran to its end.
template <typename Command>
bool runCommand(Prompts &prompts, Command &&command)
{
    try {
        command();
        return true;
    } catch (const OperationError &error) {
        prompts.commandError(error.text());
        return false;
    } catch (const std::exception &error) {
        // Anything else a library throws (out of memory, a bad conversion) stops the command the
        // same way instead of crossing the event loop.
        prompts.commandError(QString::fromLocal8Bit(error.what()));
        return false;
    }
}
