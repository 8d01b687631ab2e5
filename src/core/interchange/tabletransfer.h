#pragma once

#include "core/interchange/tableimportstate.h"

#include <QString>

class Prompts;
class TMotivationController;

// The spreadsheet round trip as the editor and the script tool run it (see AnswerTable and
// TableImport).
namespace TableTransfer {

// Writes the answers table to path. Throws DatabaseError or OperationError.
void exportTable(TMotivationController &controller, const QString &path);

// Reads the table at path, shows what it will change through the editor, and writes it as one
// step of the history, after which every view reads the content again. A file that cannot be
// read or holds a fault is told through the prompts (naming its line) and changes nothing; so
// does a preview that is turned down. True when the table was written. A failed write throws
// DatabaseError and leaves the database as it was.
bool importTable(TMotivationController &controller, Prompts &prompts, const QString &path,
                 const TableImportEditor &editor);

// The target new groups go under when the author has not chosen: the one the scheme tree's
// focused node belongs to, or the only one there is; -1 otherwise.
int defaultTarget(TMotivationController &controller, const TableImportState &state);

}
