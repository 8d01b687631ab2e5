#pragma once

#include <QString>

// The first process to take the name runs; the kernel lets go of it when that process ends,
// however it ends, so a crash never blocks the next start.
namespace SingleInstance {

// True when this process is the first holder of the name (also when no lock could be made at
// all: only a lock held by another process refuses). The lock is kept until the process ends.
bool CheckSingleInstance(const QString &name);

// Where the lock files live: $XDG_RUNTIME_DIR, or the temp folder when it is unset.
QString lockFolder();

}
