#pragma once

#include <QString>

class QWidget;

// The wait window of work that cannot be counted.
namespace progressUnit {

void ShowWaitMessage(bool show, const QString &message, QWidget *mainWindow);

}
