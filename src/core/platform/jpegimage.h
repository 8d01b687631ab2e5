#pragma once

#include <QByteArray>
#include <QString>

// A decoded picture: 24 bits a pixel, rows of width * 3 bytes in R, G, B order, top row first.
struct RgbImage
{
    int width = 0;
    int height = 0;
    QByteArray pixels;

    bool isNull() const { return width <= 0 || height <= 0; }
};

namespace JpegImage {

// Decodes JPEG bytes with libjpeg. A broken or truncated picture gives a null image and the
// library's complaint in *error; it never ends the process.
RgbImage decode(const QByteArray &jpeg, QString *error = nullptr);

}
