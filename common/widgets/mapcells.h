#pragma once
// Puts a map file onto a grid of cell pictures: the game's map screen and the
// editor's canvas load maps with this, each from its own picture folders.
#include "common/core/mapfile.h"

#include <QPointF>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace common {

class Sprite;
class Stage;

constexpr int MapCellTwips = 480; // a map cell is 480 x 480 twips (32 x 32 px)

// The top-left corner of map cell `index` (row by row, 25 to a row), in
// pixels.
QPointF cellCorner(int index);

// The 450 two-layer cells of a map on a stage. For each cell in ascending
// order: its background picture, sent to the back (where oversized pictures
// overlap, the lower index covers the higher), then its thing picture, in
// front; both visible, unstretched, at the cell's corner. eachCell, when
// given, finishes cell i (pictures, tags, handlers) right after it is made.
struct CellGrid {
    std::vector<Sprite*> backgrounds;
    std::vector<Sprite*> things;
};
using CellSetup = std::function<void(int index, Sprite& background, Sprite& thing)>;
CellGrid buildCellGrid(Stage& stage, const CellSetup& eachCell = {});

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
void applyMapToCells(const MapIds& ids, const std::vector<Sprite*>& backgrounds, const std::vector<Sprite*>& things,
                     const CellFolders& folders);

} // namespace common
