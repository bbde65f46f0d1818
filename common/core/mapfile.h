#pragma once
// Map files: 450 cells of the 25 x 18 grid, row by row, each a background id
// and a thing id. The editor writes them and both programs read them with the
// same code.
#include "common/core/errors.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class QIODevice;

namespace common {

constexpr int MapColumns = 25;
constexpr int MapRows = 18;
constexpr int MapCellCount = MapColumns * MapRows;

struct MapIds {
    std::array<QString, MapCellCount> background;
    std::array<QString, MapCellCount> thing;
};

// Reads a map file, skipping every step that fails: fields are paired strictly
// in order (field 2k is the background id of cell k, 2k + 1 its thing id), a
// missing field leaves an empty id, and fields after the 900th are never read.
// A file that cannot be opened gives 450 cells of empty ids.
MapIds readMapFile(const QString& path);
// The same, or nothing when the file cannot be opened (missing, a folder, not
// a regular file, no permission) or a read fails on the way. Reading goes
// through the field reader a chunk at a time and ends after the 900th field,
// so a file of any size costs no more than the ids it gives.
std::optional<MapIds> readMapFileIfReadable(const QString& path);
MapIds readMapBytes(const QByteArray& bytes);
// The same from a device already open for reading (read from where it stands).
MapIds readMapDevice(QIODevice* device);

// Whether an id can stand in a quoted field of a map file as it is: Latin-1
// text without a quote or a line break. Only a damaged file's garbage gives
// ids that cannot.
bool fitsMapField(const QString& id);

// The ids as the writer puts them into the file (and a read gives them
// back): an empty thing id, or one that cannot stand in a field, becomes
// "0"; a background id that cannot stand in a field becomes empty.
MapIds idsAsWritten(const MapIds& ids);

// The file's bytes: one line per cell, `"bg","thing"` and CR LF. An empty
// thing id is written as "0"; an id that cannot stand in a field is written
// as an empty background or a "0" thing, so that the file is always 450
// well-formed lines that read back as written.
QByteArray mapFileBytes(const MapIds& ids);

// Writes the file atomically: either the whole new map is in place afterwards
// or the old file is untouched. Gives the failure, or nothing when the map
// is in place.
[[nodiscard]] std::optional<GameError> writeMapFile(const QString& path, const MapIds& ids);

} // namespace common
