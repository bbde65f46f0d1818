#pragma once
// Puts a map file onto a grid of cell pictures: the game's map screen and the
// editor's canvas load maps with this, each from its own picture folders.
#include "common/mapfile.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace common {

class Sprite;

struct CellFolders {
    QStringView background; // e.g. u"\\bases\\pic\\", pictures id + ".jpg"
    QStringView thing;      // e.g. u"\\bases\\thi\\", pictures id + ".gif"
};

// Every step that fails is skipped: each cell takes the ids read for it (empty
// when its fields are missing) in its Tag, and the pictures those ids name;
// a cell whose picture cannot be read (or whose id is no safe id) keeps the
// picture it had.
void loadMapIntoCells(const QString& mapPath, const std::vector<Sprite*>& backgrounds,
                      const std::vector<Sprite*>& things, const CellFolders& folders);
void applyMapToCells(const MapIds& ids, const std::vector<Sprite*>& backgrounds,
                     const std::vector<Sprite*>& things, const CellFolders& folders);

} // namespace common
