#include "formats/mapfileprefix.h"

#include "common/core/fields.h"
#include "common/core/mapfile.h"

#include <QFile>

namespace common {

namespace {

constexpr qint64 ChunkBytes = qint64(1) << 16;

// Where the game's reader stops: after the last cell's thing id, or where
// the input ends (a field too long ends it too).
qint64 endOfLastCell(QFile& file)
{
    FieldReader reader(&file);
    for (int field = 0; field < 2 * MapCellCount && reader.next(); ++field) {
    }
    return reader.offset();
}

} // namespace

std::optional<MapFilePrefix> readMapFilePrefix(QFile& file)
{
    const qint64 cells = endOfLastCell(file);
    const qint64 keep = cells + MapCheckTailBytes;
    if (file.error() != QFileDevice::NoError || !file.seek(0))
        return std::nullopt;
    MapFilePrefix prefix;
    prefix.bytes = file.read(keep);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (prefix.bytes.size() < keep)
        return prefix;

    // More follows: the kept part ends at its last line break after the
    // cells (never cutting them off), and the lines after it are counted a
    // chunk at a time (a line break at the very end of the file starts no
    // further line, as for the check's own count).
    qsizetype lastBreak = prefix.bytes.lastIndexOf('\n');
    if (lastBreak < cells)
        lastBreak = -1;
    QByteArray rest;
    if (lastBreak >= 0) {
        rest = prefix.bytes.mid(lastBreak + 1);
        prefix.bytes.truncate(lastBreak + 1);
    }
    // A line starts after every line break (CR LF, a lone CR or a lone LF)
    // that more bytes follow; the kept part ends mid-line when it holds no
    // line break at all.
    qint64 breaks = 0;
    bool sawAny = false;
    bool endsWithBreak = false;
    bool afterCr = false;
    const auto count = [&](QByteArrayView chunk) {
        for (const char c : chunk) {
            sawAny = true;
            const bool secondHalf = c == '\n' && afterCr;
            afterCr = c == '\r';
            endsWithBreak = c == '\r' || c == '\n';
            if (endsWithBreak && !secondHalf)
                ++breaks;
        }
    };
    count(rest);
    // One buffer for every chunk: gigabytes pass through it.
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), ChunkBytes);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        count(QByteArrayView(chunk.constData(), got));
    }
    if (sawAny)
        prefix.linesBeyond = (lastBreak >= 0 ? 1 : 0) + breaks - (endsWithBreak ? 1 : 0);
    return prefix;
}

} // namespace common
