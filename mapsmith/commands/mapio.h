#pragma once
// Map files and the editor: what a load reads, which pictures the ids name
// in the editor's own folders.
#include "document/mapdocument.h"

#include "common/mapcells.h"
#include "common/mapfile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common {
class Sprite;
}

namespace mapsmith {

// The editor's picture folders: the ids of a map name files there.
inline constexpr common::CellFolders EditorFolders{u"\\pic\\", u"\\thi\\"};

// The ids the cells carry in their tags.
common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things);

// The file of the editor's folders that the id names on the layer, when the
// id is a safe id and the file is there; otherwise none (the cell has no
// picture: the game shows it empty).
std::optional<QString> editorPicture(Layer layer, const QString& id);

// The cells a load gives: each id with the picture it names (none when it
// names none).
MapCells cellsForIds(const common::MapIds& ids);

// Writes the map's ids to the file, replacing it as a whole or not at all;
// once the file is in place the map belongs to it and counts as saved. On
// failure nothing changes and the reason is given.
bool saveDocument(const QString& path, MapDocument& document, QString* reason);

struct MapFileRead {
    common::MapIds ids;
    QStringList firstLines; // the file's first lines, for reports
};

// Reads a map file as the load does (missing fields give empty ids). A file
// that cannot be opened and read (missing, a folder, not a regular file, no
// permission) gives none and the reason, in the user's words.
std::optional<MapFileRead> readMapForEditor(const QString& path, QString* reason);

} // namespace mapsmith
