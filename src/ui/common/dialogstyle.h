#pragma once

#include <QSize>

class QWidget;

// The look every window of the editor shares: Verdana at 13 pixels, centred on the screen.
namespace DialogStyle {

void applyFont(QWidget *window, int pixelSize = 13);

// Fixed border with only the close box, the given client size, centred.
void applyFixedDialog(QWidget *dialog, const QSize &clientSize);

void centreOnScreen(QWidget *window);

}
