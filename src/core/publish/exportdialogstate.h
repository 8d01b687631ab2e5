#pragma once

#include <functional>

// What the export dialog shows and gives back: whether the export also publishes to the server.
struct ExportDialogState
{
    bool putToFtp = false;
};

// Shows the export dialog over the state; true only when the person chose "Экспорт". However the
// dialog closes, the state holds its check box as the person left it.
using ExportDialogEditor = std::function<bool(ExportDialogState &)>;
