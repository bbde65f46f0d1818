#pragma once
// Between the game's cells and a peer tile map: which tiles a map's ids
// become when it is written, and which ids a read tile map gives.
#include "formats/mapformats.h"
#include "formats/tiled/document.h"

#include <QString>

#include <vector>

namespace common::tiled {

// Names of the two layers and tilesets of a map written here; a map from
// elsewhere is read by these layer names when it has them.
inline constexpr QStringView BackgroundName = u"background";
inline constexpr QStringView ThingsName = u"things";
constexpr int CellPixels = 32;

struct PlannedTile {
    QString id;
    QString image; // relative to the written file; empty when the id names no file
};

struct PlannedTileset {
    QString name;
    qint64 firstGid = 1;
    std::vector<PlannedTile> tiles; // local id = index
};

struct Plan {
    PlannedTileset background;
    PlannedTileset things;
    std::vector<quint32> backgroundGids; // MapCellCount each, row by row
    std::vector<quint32> thingGids;
};

// One tile for every id that occurs on a layer (also for ids whose picture
// is missing) and, with TilesetPictures::Palettes, for every picture the
// editor's palette of that layer shows, in a fixed order (the palette's);
// an empty background and the empty thing "0" are gid 0. The ids are first
// brought to the form the text writer gives them, so that every format
// says the same.
Plan planMap(const MapIds& ids, const QString& outPath, const QString& pictureFolder,
             TilesetPictures pictures = TilesetPictures::Palettes);

// The cells a read tile map gives, with what could not be carried over; or
// the failure (ErrMapSize for a map of another size without options.crop).
// Reads external tilesets relative to `mapFolder`.
Result<MapReading> resolveDocument(Document document, const QString& mapFolder, const MapReadOptions& options);

} // namespace common::tiled
