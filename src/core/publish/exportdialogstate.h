#pragma once

#include <functional>

// What the export dialog shows and gives back: whether the export also publishes to the server.
// Without a server in the settings there is nowhere to publish: the box is shown cleared and
// cannot be set.
struct ExportDialogState
{
    bool putToFtp = false;
    bool serverConfigured = true;
};

// Shows the export dialog over the state; true only when the person chose "Экспорт". However the
// dialog closes, the state holds its check box as the person left it.
using ExportDialogEditor = std::function<bool(ExportDialogState &)>;
