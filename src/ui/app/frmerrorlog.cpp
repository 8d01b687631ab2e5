#include "frmerrorlog.h"

// Placeholder until the error list window lands.
namespace frmErrorLogU {
void ShowErrorLog(const QStringList &, QWidget *) {}
}
