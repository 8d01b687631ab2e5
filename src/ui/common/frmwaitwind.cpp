#include "ui/common/frmwaitwind.h"

#include "ui/common/dialogstyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

QPointer<TfrmWaitWind> theWindow;

}

TfrmWaitWind::TfrmWaitWind(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWaitWind"));
    DialogStyle::applyFont(this, 13);
    setFixedSize(560, 61);

    Label1 = new QLabel(QStringLiteral("Пожалуйста, подождите..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(8, 8, 545, 20);

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(8, 36, 545, 17);
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->setValue(0);

    DialogStyle::centreOnScreen(this);
}

TfrmWaitWind *TfrmWaitWind::instance()
{
    if (!theWindow) {
        theWindow = new TfrmWaitWind;
        // Kept for the whole run; gone with the event loop so it never outlives the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, theWindow, [] { delete theWindow; });
    }
    return theWindow;
}

bool TfrmWaitWind::finished() const
{
    return pb->value() >= pb->maximum();
}

void TfrmWaitWind::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormActivate();
}

bool TfrmWaitWind::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

// A finished window must not come back because something showed or activated it again. Hiding
// from inside the show itself would leave the native window up, so the hide is queued.
void TfrmWaitWind::FormActivate()
{
    if (finished())
        QMetaObject::invokeMethod(this, &TfrmWaitWind::hideWhenFinished, Qt::QueuedConnection);
}

void TfrmWaitWind::hideWhenFinished()
{
    // A new start may have come in between.
    if (finished())
        hide();
}

void TfrmWaitWind::start(const QString &caption, int maximum)
{
    setWindowTitle(caption);
    pb->setMaximum(maximum);
    pb->setValue(0);
    show();
    raise();
}

void TfrmWaitWind::step()
{
    if (isHidden())
        show();
    // Past the maximum the bar stays where it is.
    if (pb->value() < pb->maximum())
        pb->setValue(pb->value() + 1);
    QCoreApplication::processEvents();
}

void TfrmWaitWind::done()
{
    hide();
    pb->setValue(pb->maximum());
    // A handler reacting to the hide may show it again; hide until it stays hidden.
    for (int tries = 0; isVisible() && tries < 100; ++tries) {
        hide();
        QCoreApplication::processEvents();
    }
}

namespace frmWaitU {

void createProgressWindow()
{
    TfrmWaitWind::instance()->hide();
}

void ProgressStart(const QString &caption, int maximum)
{
    TfrmWaitWind::instance()->start(caption, maximum);
}

void ProgressStep()
{
    TfrmWaitWind::instance()->step();
}

void ProgressDone()
{
    TfrmWaitWind::instance()->done();
}

}
