/*
 * Turns JPEG bytes into packed RGB rows with libjpeg, reporting the library's fatal errors as a
 * return value. decode() owns the picture and lends it to decodeInto(), which registers the error
 * callbacks and arms the jump point before running the library's calls in their required order.
 * After a jump, decode() discards the half-filled picture and returns a null one.
 */
#include "core/platform/jpegimage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace JpegImage {

namespace {

// libjpeg's own handler calls exit(); ours jumps back to decode() with the message instead.
struct ErrorManager
{
    // Must stay the first member: libjpeg is given only this part, and onError() casts its address
    // back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void silence(j_common_ptr) {}

// The picture is written through `out`, which lives in the caller's frame, so nothing the jump
// skips over is left half-known in this one.
bool decodeInto(const QByteArray &jpeg, RgbImage &out, QString *error)
{
    jpeg_decompress_struct info;
    ErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.output_message = silence;
    manager.message[0] = '\0';

    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error = QString::fromLocal8Bit(manager.message);
        return false;
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which picks a default, and before decompression starts, so a
    // greyscale picture also fills three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const qsizetype stride = qsizetype(info.output_width) * 3;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(stride * out.height);
    while (info.output_scanline < info.output_height) {
        // At width 5 the stride is 15, so scanline 2 starts at byte 30.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.pixels.data()) + qsizetype(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}

RgbImage decode(const QByteArray &jpeg, QString *error)
{
    RgbImage image;
    if (jpeg.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty JPEG data");
        return image;
    }
    if (!decodeInto(jpeg, image, error))
        return RgbImage();
    return image;
}

}
