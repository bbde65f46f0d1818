#include "common/core/jpegdecode.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace common {

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// Errors and warnings alike leave the decode: a warning means damaged data,
// which Qt's reader handles (and reports) in its own way.
[[noreturn]] void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1);
}

void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        leave(info);
    // Trace messages (level >= 0) are not warnings; nothing to say.
}

bool isColourProfileOrExif(const jpeg_saved_marker_ptr marker)
{
    return marker->marker == JPEG_APP0 + 1 || marker->marker == JPEG_APP0 + 2;
}

// Decodes into *image; false when declined. Nothing here has a destructor
// that a jump out of libjpeg could skip: the image lives with the caller.
bool decodeInto(jpeg_decompress_struct& info, ErrorTrap& trap, const QByteArray& bytes, int maxSide, QImage* image)
{
    if (setjmp(trap.escape))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    // Kept (their first bytes: only their presence matters) so that they can
    // be declined; a limit of 0 would skip them unseen.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 4);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 4);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (isColourProfileOrExif(marker))
            return false;
    }
    if (info.num_components != 3 || info.jpeg_color_space != JCS_YCbCr)
        return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > JDIMENSION(maxSide)
        || info.image_height > JDIMENSION(maxSide))
        return false;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    if (info.output_components != 4)
        return false;
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image->isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    // The end is read too, so data cut short or damaged after the last
    // line still raises its warning here, as it would in Qt's reader.
    jpeg_finish_decompress(&info);
    return true;
}

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xff && uchar(bytes[1]) == 0xd8 && uchar(bytes[2]) == 0xff;
}

} // namespace

std::optional<QImage> decodePlainJpeg(const QByteArray& bytes, int maxSide)
{
    if (!looksLikeJpeg(bytes))
        return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leave;
    trap.manager.emit_message = onMessage;
    jpeg_create_decompress(&info);
    QImage image;
    const bool decoded = decodeInto(info, trap, bytes, maxSide, &image);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return std::nullopt;
    return image;
}

} // namespace common
