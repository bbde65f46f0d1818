/*
 * Builds a grid of cell sprites on a stage and fills it from map ids. buildCellGrid makes a
 * background sprite and a thing sprite for each cell, placed at that cell's corner.
 * applyMapToCells writes each cell's ids into the sprites' Tag and loads the pictures those tags
 * name; loadMapIntoCells passes it ids read from a file. A picture that cannot be named or read is
 * logged and skipped, so the sprite keeps what it showed.
 */
#include "common/mapcells.h"

#include "common/paths.h"
#include "common/pictures.h"
#include "common/stage.h"

#include <QLoggingCategory>

// Cells whose picture cannot be shown keep the one they had; each such skip
// is told here (QT_LOGGING_RULES="common.mapcells.debug=true").
Q_LOGGING_CATEGORY(lcMapCells, "common.mapcells", QtWarningMsg)

namespace common {

namespace {
// A null cell is skipped. The path is built from the cell's current Tag, so the Tag must be set
// before this call.
void loadCellPicture(Sprite* cell, int k, QStringView folder, QStringView extension, PictureReads& reads)
{
    if (!cell)
        return;
    const auto path = picturePath(folder, cell->Tag, extension);
    if (!path) {
        qCDebug(lcMapCells, "cell %d: id \"%s\" names no picture, the old one stays", k,
                qUtf8Printable(cell->Tag.left(40)));
        return;
    }
    if (!cell->loadPicture(*path, reads))
        qCDebug(lcMapCells, "cell %d: %s cannot be read, the old picture stays", k, qUtf8Printable(*path));
}
} // namespace

// Cells run row by row. With 25 columns, index 27 gives column 2, row 1, so the corner is 2 cells
// of MapCellTwips across and 1 down, passed through px.
QPointF cellCorner(int index)
{
    return {px((index % MapColumns) * MapCellTwips), px((index / MapColumns) * MapCellTwips)};
}

CellGrid buildCellGrid(Stage& stage, const CellSetup& eachCell)
{
    CellGrid grid;
    grid.backgrounds.reserve(MapCellCount);
    grid.things.reserve(MapCellCount);
    for (int i = 0; i < MapCellCount; ++i) {
        const QPointF corner = cellCorner(i);

        auto* background = new Sprite;
        stage.add(background);
        // Only the background is sent to the back; the thing sprite is added after it and is not
        // moved.
        stage.sendToBack(background);
        background->setPos(corner);
        background->setVisible(true);
        background->setStretch(false);
        grid.backgrounds.push_back(background);

        auto* thing = new Sprite;
        stage.add(thing);
        thing->setPos(corner);
        thing->setVisible(true);
        thing->setStretch(false);
        grid.things.push_back(thing);

        if (eachCell)
            eachCell(i, *background, *thing);
    }
    return grid;
}

void applyMapToCells(const MapIds& ids, const std::vector<Sprite*>& backgrounds, const std::vector<Sprite*>& things,
                     const CellFolders& folders)
{
    PictureReads reads;
    for (int k = 0; k < MapCellCount; ++k) {
        // When a vector is shorter than MapCellCount, the missing cells are null here, and
        // loadCellPicture skips them.
        Sprite* background = k < int(backgrounds.size()) ? backgrounds[k] : nullptr;
        Sprite* thing = k < int(things.size()) ? things[k] : nullptr;
        if (background)
            background->Tag = ids.background[k];
        if (thing)
            thing->Tag = ids.thing[k];
        loadCellPicture(background, k, folders.background, u".jpg", reads);
        loadCellPicture(thing, k, folders.thing, u".gif", reads);
    }
}

void loadMapIntoCells(const QString& mapPath, const std::vector<Sprite*>& backgrounds,
                      const std::vector<Sprite*>& things, const CellFolders& folders)
{
    applyMapToCells(readMapFile(mapPath), backgrounds, things, folders);
}

} // namespace common
