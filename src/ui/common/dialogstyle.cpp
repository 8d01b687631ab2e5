#include "ui/common/dialogstyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogStyle {

void applyFont(QWidget *window, int pixelSize)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    window->setFont(font);
}

void applyFixedDialog(QWidget *dialog, const QSize &clientSize)
{
    applyFont(dialog);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(clientSize);
    centreOnScreen(dialog);
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}
