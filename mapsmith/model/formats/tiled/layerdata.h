#pragma once
// Decoding a tile layer's data into its global tile ids, in all the ways the
// peer editor stores it: XML tile elements or a JSON array, CSV, and base64
// of little-endian 32-bit ids, uncompressed, zlib or gzip.
#include "formats/tiled/document.h"

#include "common/core/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace common::tiled {

// The layer's `count` ids, or ErrBadFileFormat saying why when the data
// cannot be decoded or holds fewer or more ids than that. The output never
// grows past `count` + 1 ids, whatever the compressed data would expand to.
Result<std::vector<quint32>> decodeLayerData(const LayerData& data, qint64 count);

// zlib (RFC 1950) or gzip (RFC 1952) data, inflated to at most `limit` bytes;
// *truncated is set when the data would have given more. None when the
// stream is damaged or ends early.
std::optional<QByteArray> inflateBounded(const QByteArray& compressed, bool gzip, qint64 limit, bool* truncated);

// Compresses with zlib (or gzip framing): for writing base64+zlib data.
QByteArray deflateBytes(const QByteArray& bytes, bool gzip);

} // namespace common::tiled
