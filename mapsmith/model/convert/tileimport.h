#pragma once
// Maps from other editors with their own art: the tiles a peer map (TMX or
// Tiled JSON) uses whose pictures are not the editor's own are imported as
// pictures of both trees by the pictures importer (things as GIF,
// backgrounds as JPEG; a tile whose pixels equal a picture the layer has
// takes that picture's id), and the map is read onto the new ids. A tile's
// custom properties `name`, `passable`, `front` and `water` become its rules
// where present. Nothing is written here: the set's save does that.
#include "pictures/pictureset.h"

#include "formats/mapformats.h"

#include <QString>
#include <QStringList>

namespace mapsmith {

struct TileImport {
    common::MapReading reading; // the map on the new ids
    // One line per imported tile and layer: "TILESET:N: thing -46", or
    // "TILESET:N: same as thing -3" for a picture the layer had.
    QStringList lines;
    // Tiles that could not be imported, each named (their cells stay
    // empty): a map with any is not to be written.
    QStringList problems;
};

// The whole import: both trees read from `sources`, the map read with its
// tiles imported, both trees written (all or nothing). The failure says why
// nothing was written: a tree or the map that cannot be read, a tile that
// cannot be taken, a write that failed.
struct TilesImported {
    TileImport import;
    std::optional<common::GameError> failure;
};
TilesImported importMapTiles(const QString& path, const PictureSources& sources,
                             const common::MapReadOptions& options = {});

} // namespace mapsmith
