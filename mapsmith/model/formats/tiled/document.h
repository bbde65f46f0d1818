#pragma once
// A tile map as the peer editor's formats (TMX/TSX in XML, and their JSON
// twins) describe it, reduced to what a map of this game can carry: the
// size, the tile layers with their still-encoded data, and the tilesets with
// each tile's `id` property and image. The XML and JSON readers fill it; the
// layers are only decoded once it is known which two are used.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common::tiled {

// Bounds checked before anything is allocated or read in full: a map file or
// tileset file larger than this is refused (a JSON document takes many
// times its size once parsed), and so is a layer of more cells (a 2048 x
// 2048 map, 16 MB of decoded gids per layer).
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
constexpr qint64 MaxLayerCells = 2048 * 2048;
// Global tile ids keep their top four bits for flips and rotation.
constexpr quint32 FlipBits = 0xF0000000u;

struct Tile {
    std::optional<QString> idProperty; // the tile's `id` property, when it has one
    QString image;                     // a collection's own image of the tile
    // Its custom properties by name, as text (booleans "true" or "false"):
    // a tile of a map maker's own art may carry its rules there.
    QHash<QString, QString> properties;
};

// A single-image tileset's picture, cut into tiles left to right, top to
// bottom, with a margin around it and spacing between tiles.
struct TileSheet {
    QString image; // its file, as the tileset names it (empty: a collection)
    qint64 imageWidth = 0;
    qint64 tileWidth = 0;
    qint64 tileHeight = 0;
    qint64 margin = 0;
    qint64 spacing = 0;
    qint64 columns = 0; // 0: as many as fit the image's width
};

struct Tileset {
    qint64 firstGid = 0;
    QString source; // an external tileset (.tsx, .tsj, .json) still to be read
    QString name;
    TileSheet sheet;
    // The folder its image paths are relative to: the tileset file's, or
    // the map's for a tileset inside the map (set when the map is resolved).
    QString folder;
    // How many local ids the tileset covers: its tile count, or one past its
    // largest tile id when a collection's ids have gaps.
    qint64 tileCount = 0;
    QHash<qint64, Tile> tiles; // by local id
};

// A layer's data as it stands in the file: decoded only for the layers used.
struct LayerData {
    QString encoding;    // "" (XML tiles or a JSON array), "csv" or "base64"
    QString compression; // "", "zlib", "gzip", "zstd"
    QByteArray text;     // the csv or base64 text
    std::vector<quint32> values; // XML <tile gid> elements or a JSON array
    bool chunked = false;        // an infinite map's chunks
};

struct Layer {
    QString name;
    qint64 width = 0;
    qint64 height = 0;
    LayerData data;
};

struct Document {
    QString orientation;
    qint64 width = 0;
    qint64 height = 0;
    bool infinite = false;
    std::vector<Layer> tileLayers; // in file order, groups left out
    std::vector<Tileset> tilesets;
    QStringList skipped; // what the reader left out, one line each
};

} // namespace common::tiled
