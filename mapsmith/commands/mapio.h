#pragma once
// Moving the canvas cells' ids to and from map files.
#include "common/mapcells.h"
#include "common/mapfile.h"

#include <QString>

#include <vector>

namespace common {
class Sprite;
}

namespace mapsmith {

// The editor's picture folders: the ids of a map name files there.
inline constexpr common::CellFolders EditorFolders{u"\\pic\\", u"\\thi\\"};

// The ids the cells carry in their tags.
common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things);

// Writes the cells' ids to the file, replacing it as a whole or not at all.
// Only once the file is in place do the cells with an empty thing id take
// "0", the id the file gives them. On failure nothing changes and the reason
// is given.
bool saveCells(const QString& path, const std::vector<common::Sprite*>& backgrounds,
               const std::vector<common::Sprite*>& things, QString* reason);

// Reads the file into the cells (every step that fails is skipped: missing
// fields give empty ids, a picture that cannot be read keeps the old one).
void loadCells(const QString& path, const std::vector<common::Sprite*>& backgrounds,
               const std::vector<common::Sprite*>& things);

} // namespace mapsmith
