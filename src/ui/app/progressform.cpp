#include "progressform.h"

// Placeholder until the wait window lands.
namespace progressUnit {
void ShowWaitMessage(bool, const QString &, QWidget *) {}
}
