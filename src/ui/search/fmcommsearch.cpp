#include "fmcommsearch.h"

// Placeholder until the question picker lands.
bool runCommSearchWindow(TCommSearchController &, QWidget *)
{
    return false;
}
