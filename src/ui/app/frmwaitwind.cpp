#include "frmwaitwind.h"

// Placeholder until the progress window lands.
namespace frmWaitU {
void CreateProgressWindow() {}
void ProgressStart(const QString &, int) {}
void ProgressStep() {}
void ProgressDone() {}
}
