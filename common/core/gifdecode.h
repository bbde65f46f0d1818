#pragma once
// Plain GIF pictures decoded by giflib straight into the shown form.
//
// The things on a map are small GIFs, hundreds of them per map. For each,
// Qt's reader finds its plugin and sets itself up before its own decoder
// runs; giflib reads them from memory without that, and its decoder takes
// fewer instructions than Qt's for the same pixels.
//
// Only the plain case is taken: one whole, undamaged image covering the
// whole screen the file declares, with its colours in a colour map, at most
// one graphics control block before it and no other extension. The result
// is what Qt's reader gives for such a file: 32-bit RGB (QImage::Format_RGB32)
// without a transparent index, non-premultiplied ARGB (Format_ARGB32) with
// one, the transparent index's own colour then kept at alpha 0. Anything
// else (animations, partial frames, damaged or cut-short data, compressed
// data with any code out of place, pixels or a transparent index outside
// the colour map, interlaced frames of fewer than five rows, which Qt's
// reader shows with some rows repeated) is declined, and the caller decodes
// with Qt as before.
#include <QByteArray>
#include <QImage>

#include <optional>

namespace common {

// The picture, or nothing when the bytes are not such a plain GIF (not a
// failure: Qt's reader decides those). Pictures wider or taller than
// maxSide are declined too. Safe on any thread.
std::optional<QImage> decodePlainGif(const QByteArray& bytes, int maxSide);

} // namespace common
