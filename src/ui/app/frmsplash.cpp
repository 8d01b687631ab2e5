/*
 * Decodes a JPEG from the Qt resources and shows it in a fixed-size frameless window. The picture
 * is composed on showing, not on construction, over a black ground that remains if the JPEG cannot
 * be drawn.
 */
#include "ui/app/frmsplash.h"

#include "core/platform/jpegimage.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

bool DrawResourceJpeg(const QString &resourceName, QPaintDevice *canvas, int x, int y)
{
    QFile resource(QStringLiteral(":/") + resourceName);
    if (!canvas || !resource.open(QIODevice::ReadOnly))
        return false;
    // The rows are taken as packed RGB, so the stride is passed to QImage: 501 pixels make 1503
    // bytes, where its default would expect 1504.
    const RgbImage decoded = JpegImage::decode(resource.readAll());
    if (decoded.isNull())
        return false;
    // The bitmap borrows the decoded rows; it is drawn and dropped before they go.
    const QImage bitmap(reinterpret_cast<const uchar *>(decoded.pixels.constData()), decoded.width, decoded.height,
                        decoded.width * 3, QImage::Format_RGB888);
    QPainter painter(canvas);
    painter.drawImage(x, y, bitmap);
    return true;
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(500, 299);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 0);
    // On a 1920 by 1040 area at the origin the centres are (959, 519) and (249, 149), which puts
    // the window at (710, 370).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmSplash::FormShow()
{
    QPixmap picture(size());
    picture.fill(Qt::black);
    DrawResourceJpeg(QStringLiteral("SPLASH_JPG"), &picture, 0, 0);
    Image1->setPixmap(picture);
    Image1->adjustSize();
}
