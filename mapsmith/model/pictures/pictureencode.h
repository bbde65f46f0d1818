#pragma once
// Pictures written in the forms the game reads: things as GIF, whose one
// transparent colour stands for the see-through parts, backgrounds as JPEG.
// Both work from any image, without a display.
#include <QByteArray>
#include <QImage>

namespace common {

// A GIF of the image: pixels with alpha below one half become the
// transparent colour, the others keep their colour made opaque. Up to 255
// colours are kept exactly; more are reduced to 255 (median cut).
QByteArray encodeThingGif(const QImage& image);

// A JPEG of the image at high quality, see-through parts flattened onto
// black (the game's backgrounds have no transparency).
QByteArray encodeBackgroundJpeg(const QImage& image);

// The image as written and read back: what the game will show for it.
QImage thingGifPixels(const QImage& image);

} // namespace common
