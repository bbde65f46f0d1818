#pragma once
// Map files and the editor: what a load reads, which pictures the ids name
// in the editor's own folders.
#include "document/mapdocument.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mapsmith {

// The file of the editor's folders that the id names on the layer, when the
// id is a safe id and the file is there; otherwise none (the cell has no
// picture: the game shows it empty).
std::optional<QString> editorPicture(Layer layer, const QString& id);

// Whether a cell with this id on the layer shows what the id means: a
// picture of the editor's folders, or the background "0", which is the
// cleared background (background palette entry 0 paints it) and needs none.
bool showsItsId(Layer layer, const QString& id);

// The cells a load gives: each id with the picture it names (none when it
// names none).
MapCells cellsForIds(const common::MapIds& ids);

struct MapFileRead {
    common::MapIds ids;
    QStringList firstLines; // the file's first lines, for reports
    // A file of another editor's format: its first lines tell the map maker
    // nothing, what it held that the cells could not take does (one line each).
    bool plainText = true;
    QStringList findings;
    // Cells of a peer map left empty because their tiles are not pictures of
    // the editor's (a map maker's own art): importing them would fill them.
    qint64 foreignCells = 0;
};

// Reads a map file as the load does (missing fields give empty ids). A file
// that cannot be opened and read (missing, a folder, not a regular file, no
// permission) gives the failure, its description in the user's words.
[[nodiscard]] std::optional<common::GameError> readMapForEditor(const QString& path, MapFileRead& read);

// Writes the map's ids to the file, replacing it as a whole or not at all;
// once the file is in place the map belongs to it and counts as saved (and
// holds what the file holds). On failure nothing changes.
[[nodiscard]] std::optional<common::GameError> saveDocument(const QString& path, MapDocument& document);

} // namespace mapsmith
