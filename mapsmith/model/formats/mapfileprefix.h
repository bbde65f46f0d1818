#pragma once
// What of a map file the map check looks at, read without ever holding more
// than a map's worth: the bytes up to the end of the last cell the game's
// reader takes, then at most a short tail (where the content that is never
// read begins); lines beyond that tail are only counted, never kept.
#include <QByteArray>

#include <optional>

class QFile;

namespace common {

struct MapFilePrefix {
    QByteArray bytes;       // the file's start, ending at a line break or the file's end
    qint64 linesBeyond = 0; // further lines of the file, counted but not in bytes
};

// How much past the map's last cell is kept to be looked at.
constexpr qint64 MapCheckTailBytes = qint64(1) << 20;

// Reads an open file from its start. Nothing when a read fails (the file's
// errorString() says why).
std::optional<MapFilePrefix> readMapFilePrefix(QFile& file);

} // namespace common
