#include "ui/common/dialogstyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Holds a dialog at a fixed size that is never below its layout's least size.
class FixedSizeKeeper : public QObject
{
public:
    FixedSizeKeeper(QWidget *dialog, const QSize &size) : QObject(dialog), m_size(size)
    {
        apply(dialog);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            apply(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void apply(QWidget *dialog) const
    {
        const QSize size = m_size.expandedTo(dialog->minimumSizeHint());
        if (dialog->minimumSize() != size || dialog->maximumSize() != size)
            dialog->setFixedSize(size);
    }

    QSize m_size;
};

}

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
    new FixedSizeKeeper(dialog, clientSize);
    centreOnScreen(dialog);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A window sized for a larger screen is made to fit this one, as far as its least size
    // allows; its top left corner, with the title bar, stays on the screen either way.
    const QSize fitted = window->size().boundedTo(available.size()).expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);
    QPoint topLeft = available.center() - window->rect().center();
    topLeft.setX(qMax(topLeft.x(), available.left()));
    topLeft.setY(qMax(topLeft.y(), available.top()));
    window->move(topLeft);
}

}
