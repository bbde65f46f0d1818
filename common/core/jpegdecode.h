#pragma once
// Plain JPEG pictures decoded by libjpeg straight into the shown form.
//
// Qt's JPEG reader asks libjpeg for 24-bit RGB lines and widens every line
// to 32 bits itself; on the machines we measure on that widening alone took
// a third of reading a map's 900 small pictures. libjpeg can write the
// 32-bit form (blue, green, red, 0xff: QImage::Format_RGB32) directly.
//
// Only the plain case is taken: a whole, undamaged three-component YCbCr
// JPEG with no colour profile or Exif block, decoded at its own size. The
// pixels are those Qt's reader gives for the same bytes (the same library,
// its default settings). Anything else, or any warning the library raises
// about the data, is declined, and the caller decodes with Qt as before,
// so damaged, grey, CMYK, profiled or oversized files behave as they
// always did.
#include <QByteArray>
#include <QImage>

#include <optional>

namespace common {

// The picture, or nothing when the bytes are not such a plain JPEG (not a
// failure: Qt's reader decides those). Pictures wider or taller than
// maxSide are declined too. Safe on any thread.
std::optional<QImage> decodePlainJpeg(const QByteArray& bytes, int maxSide);

} // namespace common
