#pragma once

#include <QStringList>

class QWidget;

// The list of errors an operation collected.
namespace frmErrorLogU {

void ShowErrorLog(const QStringList &lines, QWidget *parent);

}
