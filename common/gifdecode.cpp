#include "common/gifdecode.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace common {

namespace {

struct MemorySource {
    const QByteArray* bytes;
    qsizetype position;
};

// giflib's input callback: hands out the next bytes, fewer (or none) at the
// end, which giflib reports as a read error.
int readBytes(GifFileType* file, GifByteType* out, int wanted)
{
    auto* source = static_cast<MemorySource*>(file->UserData);
    const qsizetype left = source->bytes->size() - source->position;
    const int count = int(std::clamp<qsizetype>(left, 0, std::max(wanted, 0)));
    std::memcpy(out, source->bytes->constData() + source->position, size_t(count));
    source->position += count;
    return count;
}

bool looksLikeGif(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// Reads a graphics control block's remaining sub-blocks; false on an error
// or when there are any (a well-formed block has none, and an odd one is
// left to Qt's reader).
bool endOfExtension(GifFileType* file)
{
    GifByteType* next = nullptr;
    if (DGifGetExtensionNext(file, &next) != GIF_OK)
        return false;
    return next == nullptr;
}

// The rows of an interlaced image come in four passes: every eighth row
// from 0, every eighth from 4, every fourth from 2, every second from 1.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    }
    return rows;
}

// Reads the image whose descriptor comes next into *image; false when
// declined.
bool readImage(GifFileType* file, int transparentIndex, QImage* image)
{
    if (DGifGetImageDesc(file) != GIF_OK)
        return false;
    const GifImageDesc& desc = file->Image;
    // A frame that leaves part of the screen to the background colour, or
    // reaches beyond it, is composed by Qt's reader: not plain.
    if (desc.Left != 0 || desc.Top != 0 || desc.Width != file->SWidth || desc.Height != file->SHeight)
        return false;
    // Qt's reader gives rows other than the stored ones for interlaced
    // frames of three or four rows (tried for every height up to 300: only
    // those); short interlaced frames are left to it.
    if (desc.Interlace && desc.Height < 5)
        return false;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256)
        return false;
    if (transparentIndex >= map->ColorCount)
        return false;

    // Index to shown colour, and which indexes the map holds: a pixel
    // outside the map is damage that Qt's reader treats its own way.
    std::array<QRgb, 256> colours{};
    std::array<bool, 256> known{};
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        colours[size_t(i)] = qRgba(c.Red, c.Green, c.Blue, i == transparentIndex ? 0 : 0xff);
        known[size_t(i)] = true;
    }

    const QImage::Format format = transparentIndex >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    *image = QImage(desc.Width, desc.Height, format);
    if (image->isNull())
        return false;
    std::vector<GifPixelType> line(size_t(desc.Width));
    for (const int y : rowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(file, line.data(), desc.Width) != GIF_OK)
            return false;
        auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < desc.Width; ++x) {
            const GifPixelType index = line[size_t(x)];
            if (!known[index])
                return false;
            out[x] = colours[index];
        }
    }
    return true;
}

// Walks the file's records; false when declined.
bool decodeRecords(GifFileType* file, int maxSide, QImage* image)
{
    if (file->SWidth <= 0 || file->SHeight <= 0 || file->SWidth > maxSide || file->SHeight > maxSide)
        return false;
    bool haveControl = false;
    bool haveImage = false;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &type) != GIF_OK)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            // A second frame: an animation, which Qt's reader keeps for
            // itself.
            if (haveImage)
                return false;
            if (!readImage(file, transparentIndex, image))
                return false;
            haveImage = true;
            break;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(file, &code, &block) != GIF_OK || !block)
                return false;
            // Only the one control block that sets the frame's transparent
            // index; comments, loop counts and anything after the frame
            // are left to Qt's reader rather than assumed harmless.
            if (code != GRAPHICS_EXT_FUNC_CODE || haveControl || haveImage || block[0] != 4)
                return false;
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK)
                return false;
            if (!endOfExtension(file))
                return false;
            transparentIndex = control.TransparentColor;
            haveControl = true;
            break;
        }
        case TERMINATE_RECORD_TYPE:
            return haveImage;
        default:
            return false;
        }
    }
}

} // namespace

std::optional<QImage> decodePlainGif(const QByteArray& bytes, int maxSide)
{
    if (!looksLikeGif(bytes))
        return std::nullopt;
    MemorySource source{&bytes, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&source, readBytes, &error);
    if (!file)
        return std::nullopt;
    QImage image;
    const bool decoded = decodeRecords(file, maxSide, &image);
    DGifCloseFile(file, &error);
    if (!decoded)
        return std::nullopt;
    return image;
}

} // namespace common
