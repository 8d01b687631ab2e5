#include "ui/common/progressform.h"

#include "ui/common/dialogstyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>

namespace {

// Short work should not flash a window at the person.
constexpr qint64 showDelayMs = 500;

QPointer<TprogressForm> waitWindow;
TprogressForm::Clock waitClock;


}

// Not a child of the main window: the callers disable that window around their work, which
// would disable its child windows too and take Esc away. It still goes with the main window.
TprogressForm::TprogressForm(QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_mainWindow(mainWindow)
    , m_createdAt(now())
{
    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, this, [this] { endWait(); });
    setObjectName(QStringLiteral("progressForm"));
    DialogStyle::applyFont(this, 11);
    setFixedSize(314, 82);
    setCursor(Qt::WaitCursor);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 32, 32);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DesktopIcon);
    Image1->setPixmap(icon.pixmap(32, 32));

    Label1 = new QLabel(QStringLiteral("Operation"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setGeometry(48, 4, 258, 44);

    Label2 = new QLabel(QStringLiteral("Subaction"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(48, 48, 258, 14);
    Label2->hide();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(8, 60, 298, 16);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(180);
    connect(Timer1, &QTimer::timeout, this, &TprogressForm::advanceBar);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::Key_Escape));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, &TprogressForm::stopWaiting);

    DialogStyle::centreOnScreen(this);
}

// The object itself goes as soon as control is back in an event loop, which is safe even when it
// is the window's own handler that asks.
void TprogressForm::endWait()
{
    Timer1->stop();
    hide();
    if (waitWindow == this)
        waitWindow = nullptr;
    deleteLater();
}

TprogressForm *TprogressForm::current()
{
    return waitWindow;
}

void TprogressForm::setClock(Clock c)
{
    waitClock = std::move(c);
}

qint64 TprogressForm::now()
{
    return waitClock ? waitClock() : QDeadlineTimer::current().deadline();
}

void TprogressForm::advanceBar()
{
    if (now() - m_createdAt <= showDelayMs)
        return;
    if (isHidden()) {
        show();
        raise();
    }
    // Endless: past the end the bar starts over.
    const int span = ProgressBar1->maximum() - ProgressBar1->minimum();
    int next = ProgressBar1->value() + 5;
    if (next > ProgressBar1->maximum())
        next = span > 0 ? ProgressBar1->minimum() + (next - ProgressBar1->minimum()) % span : ProgressBar1->minimum();
    ProgressBar1->setValue(next);
    QCoreApplication::processEvents();
}

// The person gives up waiting, not the work: the operation goes on without the window.
void TprogressForm::stopWaiting()
{
    QPointer<QWidget> mainWindow = m_mainWindow;
    endWait();
    QCoreApplication::processEvents();
    if (mainWindow)
        mainWindow->setEnabled(true);
}

void TprogressForm::closeEvent(QCloseEvent *event)
{
    // Only the operation (or Esc) ends the wait.
    event->ignore();
}

void TprogressForm::keyPressEvent(QKeyEvent *event)
{
    // The shortcut needs an active window; a key sent straight here still counts.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Action1->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace progressUnit {

void ShowWaitMessage(bool show, const QString &message, QWidget *mainWindow)
{
    if (show) {
        if (waitWindow)
            waitWindow->endWait();
        waitWindow = new TprogressForm(mainWindow);
        QCoreApplication::processEvents();
        // A handler run by those events may have ended the wait already.
        if (!waitWindow)
            return;
        waitWindow->Timer1->start();
        waitWindow->Label2->hide();
        if (!message.isEmpty())
            waitWindow->Label1->setText(message);
    } else {
        if (waitWindow)
            waitWindow->endWait();
        QCoreApplication::processEvents();
    }
}

}
