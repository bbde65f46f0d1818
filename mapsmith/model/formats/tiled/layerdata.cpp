/*
 * Turns a tile layer's stored data into exactly `count` global tile ids, or an ErrBadFileFormat
 * error that says why. decodeLayerData chooses the path by encoding. XML or JSON values are taken
 * as they stand. CSV text is parsed by fromCsv. Base64 text goes through fromBase64, which decodes
 * it and, for zlib or gzip, inflates it through inflateBounded, capped at four bytes per id. Each
 * path checks the id count against `count` and words a short or long layer with sizeMismatch;
 * deflateBytes is the writing side of base64+zlib data.
 */
#include "formats/tiled/layerdata.h"

#include <QtEndian>

#include <zlib.h>

namespace common::tiled {

namespace {

GameError badData(const QString& why)
{
    return GameError(ErrBadFileFormat, why);
}

// A count below `count` names both numbers; otherwise only the expected count is named, because
// the readers stop at the first id past it and never learn the true length.
QString sizeMismatch(qint64 got, qint64 count)
{
    return got < count ? QStringLiteral("图层数据比地图短：只有 %1 格，应有 %2 格").arg(got).arg(count)
                       : QStringLiteral("图层数据比地图长：超过应有的 %1 格").arg(count);
}

// Reads decimal ids separated by commas, with spaces, tabs and line breaks allowed around each
// one. It stops at the first id past `count` instead of collecting everything, so an oversized
// layer never holds more than `count` entries.
Result<std::vector<quint32>> fromCsv(const QByteArray& text, qint64 count)
{
    std::vector<quint32> out;
    out.reserve(std::size_t(count));
    const char* p = text.constData();
    const char* end = p + text.size();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (true) {
        while (p < end && isBlank(*p))
            ++p;
        if (p == end) {
            // The end of the data: after the last value, or after a comma
            // that only ends a row (a trailing comma is tolerated).
            break;
        }
        // Kept in 64 bits so that a 32-bit overflow is caught before it wraps: "4294967296" passes
        // 0xFFFFFFFF at its last digit and is refused.
        quint64 value = 0;
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9') {
            value = value * 10 + quint64(*p - '0');
            if (value > 0xFFFFFFFFull)
                return badData(QStringLiteral("图层数据里有超出范围的图块编号"));
            ++p;
        }
        // No digit here: a sign, a letter or an empty field such as ",,".
        if (p == start)
            return badData(QStringLiteral("图层数据不是逗号分隔的数字"));
        // One id more than the layer holds; it is reported as count + 1 because reading stops
        // here.
        if (qint64(out.size()) == count)
            return badData(sizeMismatch(count + 1, count));
        out.push_back(quint32(value));
        while (p < end && isBlank(*p))
            ++p;
        if (p == end)
            break;
        // After an id and its blanks only a comma may follow, so "1 2" is refused.
        if (*p != ',')
            return badData(QStringLiteral("图层数据不是逗号分隔的数字"));
        ++p;
    }
    if (qint64(out.size()) != count)
        return badData(sizeMismatch(qint64(out.size()), count));
    return out;
}

Result<std::vector<quint32>> fromBase64(const LayerData& data, qint64 count)
{
    // The file's line breaks and indentation are removed first, so the strict decode below only
    // meets base64 characters.
    QByteArray compact;
    compact.reserve(data.text.size());
    for (const char c : data.text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact += c;
    }
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return badData(QStringLiteral("图层数据不是有效的 base64"));
    // Four bytes per little-endian id: a 25 × 18 layer of 450 ids needs 1800 bytes.
    const qint64 wanted = count * 4;
    QByteArray bytes;
    if (data.compression.isEmpty()) {
        bytes = *decoded;
    } else if (data.compression == u"zlib" || data.compression == u"gzip") {
        bool truncated = false;
        // The inflate is capped at `wanted`, so a small stream that expands hugely costs at most
        // wanted + 1 bytes.
        const auto inflated = inflateBounded(*decoded, data.compression == u"gzip", wanted, &truncated);
        if (!inflated)
            return badData(QStringLiteral("图层数据无法用 %1 解压").arg(data.compression));
        if (truncated)
            return badData(sizeMismatch(count + 1, count));
        bytes = *inflated;
    } else {
        return badData(QStringLiteral("图层数据的压缩方式“%1”不受支持").arg(data.compression));
    }
    // For example, 1796 bytes for 450 ids is reported as 449 ids, while 1797 bytes is reported as
    // not a whole number of ids.
    if (bytes.size() != wanted)
        return badData(bytes.size() % 4 != 0 ? QStringLiteral("图层数据的长度不是 4 字节的整数倍")
                                             : sizeMismatch(bytes.size() / 4, count));
    std::vector<quint32> out(static_cast<std::size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        out[std::size_t(i)] = qFromLittleEndian<quint32>(bytes.constData() + i * 4);
    return out;
}

} // namespace

std::optional<QByteArray> inflateBounded(const QByteArray& compressed, bool gzip, qint64 limit, bool* truncated)
{
    *truncated = false;
    z_stream stream{};
    // A window of 15 reads a zlib header; adding 16 reads a gzip header instead.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
        return std::nullopt;
    // One byte of room past the limit tells a stream that is too long.
    QByteArray out(limit + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // A single inflate call with Z_FINISH over the whole input: the output buffer already holds
    // everything allowed.
    const int status = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    // The spare byte was written, so the data is too long. The first `limit` bytes are returned
    // with *truncated set instead of none, which lets callers tell a long stream from a damaged
    // one.
    if (produced > limit) {
        *truncated = true;
        out.truncate(limit);
        return out;
    }
    // Any other status, such as a stream that ends before its end marker, gives none.
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

QByteArray deflateBytes(const QByteArray& bytes, bool gzip)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound plus 32 bytes of slack, so that the single Z_FINISH call below can finish the
    // stream; an empty array comes back when setup or the call fails.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size())) + 32), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

Result<std::vector<quint32>> decodeLayerData(const LayerData& data, qint64 count)
{
    if (data.chunked)
        return badData(QStringLiteral("图层数据分块存放（无限地图）"));
    // With no encoding the values were filled by the reader, and the compression field is not
    // looked at.
    if (data.encoding.isEmpty()) {
        if (qint64(data.values.size()) != count)
            return badData(sizeMismatch(qint64(data.values.size()), count));
        return data.values;
    }
    if (data.encoding == u"csv") {
        if (!data.compression.isEmpty())
            return badData(QStringLiteral("CSV 图层数据不能压缩"));
        return fromCsv(data.text, count);
    }
    if (data.encoding == u"base64")
        return fromBase64(data, count);
    return badData(QStringLiteral("图层数据的编码“%1”不受支持").arg(data.encoding));
}

} // namespace common::tiled
