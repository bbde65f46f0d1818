#pragma once
// Map files in three formats, chosen by the file's suffix: the game's own
// text format (.txt), and the peer tile-map editor's TMX (.tmx, XML) and
// JSON (.tmj, .json). Reading gives the 450 cells' ids and what could not be
// carried over; writing puts the ids in any of the three, atomically. The
// editor and `mapsmith --convert` use these; nothing here needs a display.
#include "common/core/mapfile.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {

enum class MapFormat { Text, Tmx, Json };

// Which pictures the tilesets of a TMX or JSON map carry: every picture of
// the editor's two palettes (so that the peer editor can paint with any of
// them) besides the ids the map uses, or only the ids the map uses (a
// smaller file).
enum class TilesetPictures { Palettes, Used };

// The format a path's suffix names (case-insensitive), or none.
std::optional<MapFormat> mapFormatForPath(const QString& path);

// A tile of a peer map whose picture is not the editor's own: it has no `id`
// property and its image is not named by a picture id (a map maker's own
// art, a tile sheet from elsewhere).
struct ForeignTile {
    bool background = false; // on the background layer (else on the things layer)
    QString tileset;         // its tileset's name
    qint64 localId = 0;      // its id within the tileset
    QString imageFile;       // the picture it is cut from, as an absolute path
    QRect rect;              // its part of that picture (null: the whole picture)
    QHash<QString, QString> properties; // its custom properties as text
};

struct MapReadOptions {
    // A map that is not 25 x 18: take its top-left 25 x 18 cells and fill
    // the rest with background "2" and thing "0", as on a fresh canvas.
    // Without it such a map is refused.
    bool crop = false;
    // Asked once per foreign tile and layer for the id its cells get (the
    // tile imported as a picture of the editor and the game). None, or no
    // function: its cells stay empty and are reported.
    std::function<std::optional<QString>(const ForeignTile&)> foreignTile = {};
};

// A map file read: its cells and what could not be carried over.
struct MapReading {
    MapIds ids;           // the cells' ids
    QStringList findings; // what could not be carried over, one line each
    // How many cells were left empty because their tile gives no id.
    qint64 foreignCells = 0;
};

// Reads a map file in the format its suffix names. A missing, unreadable or
// non-regular file gives the failure of its open or read (openFailure,
// readRegularFile); one larger than a peer map may be, malformed or
// unusable content, and a name whose suffix names no format give
// ErrBadFileFormat; a peer map of another size than 25 x 18 (without
// options.crop) gives ErrMapSize. A text map is read as the editor's load
// reads it (missing fields give empty ids).
Result<MapReading> readMapAnyFormat(const QString& path, const MapReadOptions& options = {});
Result<MapReading> readMapAnyFormat(const QString& path, MapFormat format, const MapReadOptions& options = {});

// The ids as a file in the format keeps them: the text format's rules
// (idsAsWritten), and in TMX and JSON no control characters either (XML
// cannot hold them): such a background becomes empty, such a thing "0".
MapIds idsAsStored(const MapIds& ids, MapFormat format);

// The cells whose ids a file in the format cannot keep (idsAsStored changes
// them), one line each with its position; empty when all are kept.
QStringList idsLostInFormat(const MapIds& ids, MapFormat format);

// The same from a file's bytes already in memory; external tilesets of a
// TMX or JSON map are read relative to `folder` (the map file's folder).
Result<MapReading> readMapBytesInFormat(const QByteArray& bytes, MapFormat format, const QString& folder,
                                        const MapReadOptions& options = {});

// The bytes of the map in the format. The TMX and JSON forms name the
// editor's picture files below `pictureFolder` (its pic/ and thi/ folders)
// by paths relative to the folder of `path`, where the bytes will be put.
QByteArray mapBytesInFormat(const MapIds& ids, MapFormat format, const QString& path, const QString& pictureFolder,
                            TilesetPictures pictures = TilesetPictures::Palettes);

// Writes the map to path in the format its suffix names (or the one given),
// atomically: the whole new file is in place afterwards or the old one is
// untouched. A path that exists but is no regular file is refused, as
// writeFileAtomically refuses it; a name whose suffix names no format gives
// ErrBadFileFormat. Gives the failure, or nothing when the map is in place.
[[nodiscard]] std::optional<GameError> writeMapAnyFormat(const QString& path, const MapIds& ids,
                                                         const QString& pictureFolder);
[[nodiscard]] std::optional<GameError> writeMapAnyFormat(const QString& path, MapFormat format, const MapIds& ids,
                                                         const QString& pictureFolder,
                                                         TilesetPictures pictures = TilesetPictures::Palettes);

} // namespace common
