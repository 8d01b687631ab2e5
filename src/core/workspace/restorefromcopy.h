#pragma once

#include "core/store/backuplist.h"

#include <QList>
#include <functional>

class Prompts;
class TMotivationController;

// What the list of copies shows and gives back: the copies, newest first, and the one chosen
// (-1 none). A damaged copy cannot be chosen.
struct RestoreChoice
{
    QList<BackupCopy> copies;
    int chosen = -1;
};

// Shows the copies; true when the person chose one and confirmed the list.
using RestoreChooser = std::function<bool(RestoreChoice &)>;

namespace RestoreFromCopy {

// "Восстановить из копии…": lists the copies of the open database, lets the person choose one,
// asks once more, then puts the copy's content in place of the current one. The current content
// is copied first (the way back), the history of edits is forgotten, and every view reads the
// content again. Kept is how many copies are kept. False when nothing was restored; a refusal or
// a failure has been told and leaves the database as it was.
bool run(TMotivationController &controller, Prompts &prompts, int kept, const RestoreChooser &choose);

}
