#pragma once

#include <QSize>

class QWidget;

// The look every window of the editor shares: Verdana at 13 pixels, centred on the screen.
namespace DialogStyle {

void applyFont(QWidget *window, int pixelSize = 13);

// Fixed border with only the close box, the given client size, centred. The size grows to what
// the dialog's layout needs, now and whenever controls are shown or hidden: the sizes were
// chosen for narrower fonts, and a control squeezed below its least size is drawn over its
// neighbours.
void applyFixedDialog(QWidget *dialog, const QSize &clientSize);

// Centred on the screen, and made smaller first when the screen is smaller than the window.
void centreOnScreen(QWidget *window);

}
