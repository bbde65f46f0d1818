#pragma once
// Ids that come into a map from outside a map file: a peer map's tiles and
// the clipboard. A map file holds each cell's id on the cell's own line, so
// what a file makes a writer put out is bounded by the file; a peer map
// names an id once in its tileset and uses it in any number of cells, and a
// pasted stamp is put down any number of times. Such ids are held to what a
// cell can sensibly carry, so that no writer ever multiplies a huge id by
// the cells that use it.
#include <QString>

#include <optional>

namespace common {

// The game's ids are 16-bit whole numbers, at most 6 characters ("-32768");
// a peer map carries them as a tile's `id` property or its image file's name,
// where a name may bring a few characters more. 32 leaves room for those.
inline constexpr qsizetype MaxIdChars = 32;

// Why an id from outside cannot be a cell's id, in the user's words: longer
// than MaxIdChars, or holding a control character (NUL included). Nothing
// when it can.
std::optional<QString> foreignIdProblem(const QString& id);

} // namespace common
