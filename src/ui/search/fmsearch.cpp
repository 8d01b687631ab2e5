#include "fmsearch.h"

// Placeholder until the picker window lands.
bool runSearchWindow(TSearchController &, QWidget *)
{
    return false;
}
