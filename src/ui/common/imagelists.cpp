/*
 * Draws the editor's icons with QPainter at run time. The three functions that take an index first
 * reject unknown ones with an empty result, then draw a picture on its first request and keep it
 * in their own static cache. The application icon is drawn anew on each call. Pixmaps need a
 * running GUI application, so none of this may be called before one exists.
 */
#include "ui/common/imagelists.h"

#include <QHash>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>

namespace ImageLists {

namespace {

QPixmap canvas()
{
    // A new pixmap's contents are undefined, so it is filled before anything is drawn; the
    // transparent fill also gives it an alpha channel.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap drawFolder(bool open)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(120, 80, 10));
    g.setBrush(QColor(240, 190, 70));
    // The half-pixel offsets keep the outline sharp under antialiasing: a pen one pixel wide
    // centred on 1.5 covers exactly the pixel from 1 to 2.
    g.drawRect(QRectF(1.5, 4.5, 13, 9));
    g.drawRect(QRectF(1.5, 2.5, 5, 2));
    if (open) {
        // The lighter flap is painted over the body and shares its bottom edge at 13.5, leaving a
        // strip of the darker back visible above 7.5.
        g.setBrush(QColor(255, 220, 120));
        QPainterPath flap;
        flap.moveTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        g.drawPath(flap);
    }
    return p;
}

QPixmap drawTarget()
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    const QColor rings[] = {QColor(200, 30, 30), Qt::white, QColor(200, 30, 30)};
    for (int i = 0; i < 3; ++i) {
        g.setBrush(rings[i]);
        // The radii are 7, 4.7 and 2.4. Each disc covers the middle of the one before, so the
        // largest has to be drawn first.
        const double r = 7 - i * 2.3;
        g.drawEllipse(QPointF(8, 8), r, r);
    }
    return p;
}

// One glyph per question type: a badge with a mark that hints at the kind of answer.
QPixmap drawType(int index)
{
    // Indexed directly by question type with no check here; imQTypes lets only 0 to 6 through. A
    // further type needs a colour, a case below and a wider range there.
    static const QColor colours[] = {QColor(40, 120, 200), QColor(60, 150, 80), QColor(40, 140, 140),
                                     QColor(150, 80, 170), QColor(210, 120, 30), QColor(30, 100, 190),
                                     QColor(120, 120, 120)};
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(colours[index].darker(130));
    g.setBrush(colours[index]);
    g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    g.setPen(QPen(Qt::white, 1.6));
    g.setBrush(Qt::white);
    switch (index) {
    case 0: // several values on a bar
        g.drawLine(QPointF(3, 11), QPointF(13, 11));
        g.drawEllipse(QPointF(9, 11), 1.6, 1.6);
        g.drawLine(QPointF(3, 5), QPointF(13, 5));
        g.drawEllipse(QPointF(6, 5), 1.6, 1.6);
        break;
    case 1: // choice from a list
    case 2: // multiple choice from a list
        // The rows lie at y = 4, 8 and 12. A dot beside the first stands for a single choice, and
        // a second dot beside the last tells index 2 from index 1.
        for (int row = 0; row < 3; ++row)
            g.drawLine(QPointF(6, 4 + row * 4), QPointF(13, 4 + row * 4));
        g.drawEllipse(QPointF(3.5, 4), 1, 1);
        if (index == 2)
            g.drawEllipse(QPointF(3.5, 12), 1, 1);
        break;
    case 3: // several choices
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(3, 3, 4, 4));
        g.drawRect(QRectF(9, 9, 4, 4));
        g.drawLine(QPointF(9, 5), QPointF(13, 5));
        break;
    case 4: // a range
        g.drawLine(QPointF(3, 8), QPointF(13, 8));
        g.drawLine(QPointF(3, 5), QPointF(3, 11));
        g.drawLine(QPointF(13, 5), QPointF(13, 11));
        break;
    case 5: // one choice
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        g.setBrush(Qt::white);
        g.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    // The braces give the font its own scope; without them, a case added after this one would jump
    // over its initialisation, which does not compile.
    case 6: { // a value
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        g.setFont(font);
        g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("12"));
        break;
    }
    }
    return p;
}

// The male mark is a blue ring with an arrow to the upper right, the female one a red ring with a
// cross below: they differ in shape as well as in colour.
QPixmap drawGenderMark(bool male)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor colour = male ? QColor(30, 90, 200) : QColor(205, 40, 90);
    g.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    if (male) {
        // The arrow's shaft starts on the ring's edge: at 45 degrees a radius of 4.2 reaches about
        // 3 to the right and up, from (6.2, 9.8) to (9.2, 6.8).
        g.drawEllipse(QPointF(6.2, 9.8), 4.2, 4.2);
        g.drawLine(QPointF(9.2, 6.8), QPointF(14.2, 1.8));
        g.drawLine(QPointF(9.7, 1.8), QPointF(14.2, 1.8));
        g.drawLine(QPointF(14.2, 1.8), QPointF(14.2, 6.3));
    } else {
        // The ring ends at 5.8 + 4.2 = 10, where the stem of the cross begins.
        g.drawEllipse(QPointF(8, 5.8), 4.2, 4.2);
        g.drawLine(QPointF(8, 10), QPointF(8, 15));
        g.drawLine(QPointF(5.5, 12.7), QPointF(10.5, 12.7));
    }
    return p;
}

}

QIcon imImages(int index)
{
    static QHash<int, QIcon> cache;
    // Indices 2 and 3 are refused as well, so the cache never holds more than three icons.
    if (index != 0 && index != 1 && index != 4)
        return QIcon();
    if (!cache.contains(index))
        cache.insert(index, QIcon(index == 4 ? drawTarget() : drawFolder(index == 1)));
    return cache.value(index);
}

QIcon applicationIcon()
{
    QIcon icon;
    // Each size is drawn separately, with all measures taken from it, rather than scaled from one
    // picture. The letter's pixel size is cut to a whole number: 11, 22 and 44.
    for (const int size : {16, 32, 64}) {
        QPixmap p(size, size);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, size, size);
        fill.setColorAt(0, QColor(22, 48, 92));
        fill.setColorAt(1, QColor(70, 24, 86));
        g.setBrush(fill);
        g.setPen(Qt::NoPen);
        g.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setPixelSize(int(size * 0.7));
        font.setBold(true);
        g.setFont(font);
        g.setPen(Qt::white);
        g.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("К"));
        g.setBrush(QColor(255, 214, 120));
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF(size * 0.8, size * 0.2), size / 10.0, size / 10.0);
        // Painting ends before the icon takes its copy of the pixmap.
        g.end();
        icon.addPixmap(p);
    }
    return icon;
}

QPixmap imQTypes(int index)
{
    static QHash<int, QPixmap> cache;
    if (index < 0 || index > 6)
        return QPixmap();
    if (!cache.contains(index))
        cache.insert(index, drawType(index));
    return cache.value(index);
}

QPixmap imQIcons(int index)
{
    static QHash<int, QPixmap> cache;
    if (index != 0 && index != 1)
        return QPixmap();
    if (!cache.contains(index))
        cache.insert(index, drawGenderMark(index == 0));
    // Returned by value, but the pixel data is shared with the cache until someone changes their
    // copy.
    return cache.value(index);
}

}
