#include "frmdoexport.h"

// Placeholder until the export dialog lands.
bool ExecuteExportDialog(bool &, QWidget *)
{
    return false;
}
