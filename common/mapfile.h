#pragma once
// Map files: 450 cells of the 25 x 18 grid, row by row, each a background id
// and a thing id. The editor writes them and both programs read them with the
// same code.
#include <QByteArray>
#include <QString>
#include <array>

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
MapIds readMapBytes(const QByteArray& bytes);
// The same from a device already open for reading (read from where it stands).
MapIds readMapDevice(QIODevice* device);

// The file's bytes: one line per cell, `"bg","thing"` and CR LF, an empty
// thing id written as "0".
QByteArray mapFileBytes(const MapIds& ids);

// Writes the file atomically: either the whole new map is in place afterwards
// or the old file is untouched. On failure returns false with a reason.
bool writeMapFile(const QString& path, const MapIds& ids, QString* reason = nullptr);

} // namespace common
