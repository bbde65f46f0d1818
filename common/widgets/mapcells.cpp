#include "common/widgets/mapcells.h"

#include "common/core/paths.h"
#include "common/core/readahead.h"
#include "common/widgets/stage.h"

#include <QLoggingCategory>

// Cells whose picture cannot be shown keep the one they had; each such skip
// is told here (QT_LOGGING_RULES="common.mapcells.debug=true").
Q_LOGGING_CATEGORY(lcMapCells, "common.mapcells", QtWarningMsg)

namespace common {

namespace {
// The file a cell's id names, or an empty path (nothing to read) when there
// is no cell or the id names no file.
QString cellPicturePath(const Sprite* cell, const QString& id, const PictureFolder& folder)
{
    if (!cell)
        return {};
    return folder.path(id).value_or(QString());
}

void showCellPicture(Sprite* cell, int k, const QString& path, std::optional<QPixmap> picture)
{
    if (!cell)
        return;
    if (path.isEmpty()) {
        qCDebug(lcMapCells, "cell %d: id \"%s\" names no picture, the old one stays", k,
                qUtf8Printable(cell->Tag.left(40)));
        return;
    }
    if (picture)
        cell->setPicture(*picture);
    else
        qCDebug(lcMapCells, "cell %d: %s cannot be read, the old picture stays", k, qUtf8Printable(path));
}
} // namespace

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
    auto cellAt = [](const std::vector<Sprite*>& cells, int k) { return k < int(cells.size()) ? cells[k] : nullptr; };
    // Cell k's background picture is read k * 2, its thing picture k * 2 + 1;
    // all of them ahead, while the cells take theirs in order.
    const PictureFolder backgroundFolder(folders.background, u".jpg");
    const PictureFolder thingFolder(folders.thing, u".gif");
    std::vector<QString> paths;
    paths.reserve(2 * MapCellCount);
    for (int k = 0; k < MapCellCount; ++k) {
        paths.push_back(cellPicturePath(cellAt(backgrounds, k), ids.background[k], backgroundFolder));
        paths.push_back(cellPicturePath(cellAt(things, k), ids.thing[k], thingFolder));
    }
    PictureReadAhead reads(std::move(paths));
    for (int k = 0; k < MapCellCount; ++k) {
        Sprite* background = cellAt(backgrounds, k);
        Sprite* thing = cellAt(things, k);
        if (background)
            background->Tag = ids.background[k];
        if (thing)
            thing->Tag = ids.thing[k];
        showCellPicture(background, k, reads.path(2 * k), reads.take(2 * k));
        showCellPicture(thing, k, reads.path(2 * k + 1), reads.take(2 * k + 1));
    }
}

void loadMapIntoCells(const QString& mapPath, const std::vector<Sprite*>& backgrounds,
                      const std::vector<Sprite*>& things, const CellFolders& folders)
{
    applyMapToCells(readMapFile(mapPath), backgrounds, things, folders);
}

} // namespace common
