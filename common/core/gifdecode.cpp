#include "common/core/gifdecode.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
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

// Walks the frame's compressed data (from its first sub-block's length
// byte at `at`) without decoding it, and says whether it is clean: every
// code one the decoder already knows or the one it is about to make, no
// code but a clear after the table is full, exactly `pixels` pixels before
// the end code, and the end code last in the data. giflib accepts some
// damaged codes quietly and Qt's reader makes other pixels of them, so
// only clean data is decoded here.
bool compressedDataIsClean(const QByteArray& bytes, qsizetype at, int minCodeSize, qint64 pixels)
{
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();

    // The sub-blocks' contents in one run, with room after the end for the
    // four-byte loads below.
    constexpr qsizetype loadRoom = 4;
    QVarLengthArray<uchar, 2048> stream;
    for (;;) {
        if (at >= size)
            return false;
        const qsizetype length = data[at++];
        if (length == 0)
            break;
        if (length > size - at)
            return false;
        stream.append(data + at, length);
        at += length;
    }
    const qint64 dataBits = qint64(stream.size()) * 8;
    stream.resize(stream.size() + loadRoom);
    std::fill(stream.end() - loadRoom, stream.end(), uchar(0));

    constexpr int tableSize = 4096;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int next = clear + 2;
    int width = minCodeSize + 1;
    int previous = -1;
    qint64 produced = 0;
    qint64 bit = 0;
    // The length of each code's string: all the walk needs to count pixels.
    std::array<quint16, tableSize> lengths;
    std::fill(lengths.begin(), lengths.begin() + clear, quint16(1));

    for (;;) {
        // Codes are packed from the low bits of each byte up; no code is
        // wider than twelve bits, so four bytes from its first hold it.
        if (bit + width > dataBits)
            return false; // the data ends before the end code
        const quint32 word = qFromLittleEndian<quint32>(stream.constData() + (bit >> 3));
        const int code = int((word >> (bit & 7)) & ((1u << width) - 1));
        bit += width;

        if (code == clear) {
            next = clear + 2;
            width = minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) {
            // Nothing may follow but the unused bits of its last byte.
            return produced == pixels && (bit + 7) / 8 * 8 == dataBits;
        }
        if (previous < 0) {
            if (code >= clear)
                return false;
            produced += 1;
        } else {
            if (code > next || next >= tableSize)
                return false;
            produced += code == next ? lengths[size_t(previous)] + 1 : lengths[size_t(code)];
            lengths[size_t(next)] = quint16(lengths[size_t(previous)] + 1);
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        if (produced > pixels)
            return false;
        previous = code;
    }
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
    // A map read from a file holds a power of two colours, up to 256; the
    // check below for pixels outside it relies on that.
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || (map->ColorCount & (map->ColorCount - 1)) != 0)
        return false;
    if (transparentIndex >= map->ColorCount)
        return false;

    const int width = desc.Width;
    const int height = desc.Height;
    // giflib counts a run of pixels in an int.
    if (qint64(width) * height > std::numeric_limits<int>::max())
        return false;
    // giflib has read the descriptor and the code size byte after it, and
    // no further: the compressed data starts where the source stands.
    const auto& source = *static_cast<const MemorySource*>(file->UserData);
    if (source.position < 1
        || !compressedDataIsClean(*source.bytes, source.position, uchar(source.bytes->at(source.position - 1)),
                                  qint64(width) * height))
        return false;

    // The frame's indexes, rows in their places: an interlaced frame's rows
    // come in four passes (every eighth row from 0, every eighth from 4,
    // every fourth from 2, every second from 1), a plain frame's in one run.
    std::vector<GifPixelType> indexes(size_t(width) * size_t(height));
    if (desc.Interlace) {
        constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
        for (const auto& [first, step] : passes) {
            for (int y = first; y < height; y += step) {
                if (DGifGetLine(file, indexes.data() + size_t(y) * size_t(width), width) != GIF_OK)
                    return false;
            }
        }
    } else {
        if (DGifGetLine(file, indexes.data(), width * height) != GIF_OK)
            return false;
    }

    std::array<QRgb, 256> colours{};
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        colours[size_t(i)] = qRgba(c.Red, c.Green, c.Blue, i == transparentIndex ? 0 : 0xff);
    }
    const QImage::Format format = transparentIndex >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    *image = QImage(width, height, format);
    if (image->isNull())
        return false;
    // Every index's bits together: with a power-of-two map, some pixel lies
    // outside the map exactly when they reach past its size. Such a pixel
    // is damage, which Qt's reader treats its own way.
    GifPixelType allBits = 0;
    const GifPixelType* in = indexes.data();
    uchar* line = image->bits();
    const qsizetype lineBytes = image->bytesPerLine();
    for (int y = 0; y < height; ++y, line += lineBytes, in += width) {
        auto* out = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < width; ++x) {
            allBits |= in[x];
            out[x] = colours[in[x]];
        }
    }
    return allBits < map->ColorCount;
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
