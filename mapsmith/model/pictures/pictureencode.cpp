/*
 * Encodes pictures into the two formats the trees hold: thing pictures as one-frame GIFs whose
 * colour-map entry 0 is transparency, and backgrounds as JPEGs flattened onto black. indexColours
 * gives each pixel a colour-map index, exactly when the opaque pixels have at most 255 colours and
 * otherwise by giflib's median cut refined by nearest-colour rounds. thingGifPixels runs a picture
 * through the GIF encoder and the plain GIF decoder, so a caller sees the pixels the GIF will
 * hold.
 */
#include "pictures/pictureencode.h"

#include "common/core/gifdecode.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <gif_lib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace common {

namespace {

constexpr int TransparentIndex = 0;
constexpr int MostColours = 255; // one entry of the 256 is the transparent colour

// giflib's output callback: each block the encoder writes is appended to the QByteArray given to
// EGifOpen as user data.
int appendBytes(GifFileType* file, const GifByteType* bytes, int count)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

bool seeThrough(QRgb pixel)
{
    // Alpha below half counts as transparent and any other pixel as opaque, since a GIF pixel is
    // one or the other.
    return qAlpha(pixel) < 128;
}

// Each pixel's colour-map index and the colour map (entry 0 transparent).
struct Indexed {
    std::vector<GifByteType> pixels;
    std::vector<GifColorType> colours{GifColorType{0, 0, 0}};
};

Indexed indexColours(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    Indexed out;
    // Every pixel starts at the transparent index, so see-through pixels need no write.
    out.pixels.assign(std::size_t(width) * std::size_t(height), TransparentIndex);

    QHash<QRgb, int> exact;
    bool tooMany = false;
    for (int y = 0; y < height && !tooMany; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (seeThrough(line[x]))
                continue;
            // Forcing full alpha makes pixels that differ only in opacity share one entry.
            const QRgb colour = line[x] | 0xff000000u;
            auto found = exact.constFind(colour);
            if (found == exact.constEnd()) {
                // The 256th distinct colour stops the exact pass; every opaque pixel is then
                // written again by the fallback.
                if (exact.size() == MostColours) {
                    tooMany = true;
                    break;
                }
                found = exact.insert(colour, int(out.colours.size()));
                out.colours.push_back(GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)),
                                                   GifByteType(qBlue(colour))});
            }
            out.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = GifByteType(*found);
        }
    }
    if (!tooMany)
        return out;

    // More colours than fit: giflib's median cut over the opaque pixels.
    std::vector<GifByteType> red, green, blue;
    std::vector<std::size_t> where;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (seeThrough(line[x]))
                continue;
            red.push_back(GifByteType(qRed(line[x])));
            green.push_back(GifByteType(qGreen(line[x])));
            blue.push_back(GifByteType(qBlue(line[x])));
            where.push_back(std::size_t(y) * std::size_t(width) + std::size_t(x));
        }
    }
    // The opaque pixels go to giflib as one row; at least 256 exist here, so red[0] is there for
    // the one-colour fallback when quantizing fails.
    int size = MostColours;
    std::vector<GifByteType> quantized(where.size());
    std::vector<GifColorType> map(256);
    if (GifQuantizeBuffer(unsigned(where.size()), 1, &size, red.data(), green.data(), blue.data(), quantized.data(),
                          map.data())
            != GIF_OK
        || size <= 0) {
        size = 1;
        map[0] = GifColorType{red[0], green[0], blue[0]};
    }
    // The map is cut to the size giflib reports, at most 255, so entry 0 stays free for
    // transparency.
    map.resize(std::size_t(std::min(size, MostColours)));
    // The median cut works on colours cut to five bits and puts a pixel in
    // its box, not at the nearest colour: a few rounds of nearest colours
    // and the mean of each colour's pixels bring every pixel closer.
    std::vector<int> nearest(where.size(), 0);
    // Rounds 0 and 1 give each pixel its nearest colour and move each used colour to the rounded
    // mean of its pixels; round 2 only assigns, so the indices match the final map. Example: reds
    // 10 and 13 on one colour give (23 + 1) / 2 = 12.
    for (int round = 0; round < 3; ++round) {
        std::vector<long> sums(map.size() * 4, 0);
        for (std::size_t k = 0; k < where.size(); ++k) {
            int best = 0;
            long bestDistance = std::numeric_limits<long>::max();
            for (std::size_t c = 0; c < map.size(); ++c) {
                const long dr = long(red[k]) - map[c].Red;
                const long dg = long(green[k]) - map[c].Green;
                const long db = long(blue[k]) - map[c].Blue;
                const long distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = int(c);
                }
            }
            nearest[k] = best;
            long* sum = &sums[std::size_t(best) * 4];
            sum[0] += red[k];
            sum[1] += green[k];
            sum[2] += blue[k];
            sum[3] += 1;
        }
        if (round == 2)
            break;
        for (std::size_t c = 0; c < map.size(); ++c) {
            const long* sum = &sums[c * 4];
            if (sum[3] > 0)
                map[c] = GifColorType{GifByteType((sum[0] + sum[3] / 2) / sum[3]),
                                      GifByteType((sum[1] + sum[3] / 2) / sum[3]),
                                      GifByteType((sum[2] + sum[3] / 2) / sum[3])};
        }
    }
    // Entry 0 goes back in front, so each pixel's index is its map colour plus one.
    out.colours.assign(1, GifColorType{0, 0, 0});
    out.colours.insert(out.colours.end(), map.begin(), map.end());
    for (std::size_t k = 0; k < where.size(); ++k)
        out.pixels[where[k]] = GifByteType(nearest[k] + 1);
    return out;
}

} // namespace

QByteArray encodeThingGif(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Indexed indexed = indexColours(image);
    // The colour map's size is a power of two of at least 2 entries.
    int bits = 1;
    while ((1 << bits) < int(indexed.colours.size()))
        ++bits;
    indexed.colours.resize(std::size_t(1) << bits, GifColorType{0, 0, 0});

    QByteArray out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, appendBytes, &error);
    if (!file)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << bits, indexed.colours.data());
    bool ok = map != nullptr;
    // GIF89 is set for the graphics control extension that marks index 0 transparent; the screen's
    // background colour is that index too.
    EGifSetGifVersion(file, true);
    ok = ok && EGifPutScreenDesc(file, image.width(), image.height(), bits, TransparentIndex, map) == GIF_OK;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.DelayTime = 0;
    control.TransparentColor = TransparentIndex;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = ok && EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(file, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    // Rows go out one at a time from the row-major index buffer; the first failure stops the loop.
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(file, indexed.pixels.data() + std::size_t(y) * std::size_t(image.width()), image.width())
          == GIF_OK;
    // The file is closed even after a failure so giflib releases it; any failure gives an empty
    // array.
    if (EGifCloseFile(file, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok ? out : QByteArray();
}

QByteArray encodeBackgroundJpeg(const QImage& source)
{
    // Flattened onto black by hand: no painter, so no display is needed.
    QImage flat = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Full alpha on a premultiplied pixel leaves its colour as if drawn over black: (alpha 128,
    // red 100) becomes (255, 100), darker than the unpremultiplied red.
    for (int y = 0; y < flat.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            line[x] |= 0xff000000u; // premultiplied colour over black is the colour itself
    }
    flat = flat.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A failed JPEG write gives an empty array.
    writer.setQuality(95);
    if (!writer.write(flat))
        return {};
    return out;
}

QImage thingGifPixels(const QImage& image)
{
    // The larger side goes with the bytes to decodePlainGif; a decode that gives nothing yields a
    // null QImage.
    return decodePlainGif(encodeThingGif(image), std::max(image.width(), image.height())).value_or(QImage());
}

} // namespace common
