#include "common/mapcells.h"

#include "common/paths.h"
#include "common/pictures.h"
#include "common/stage.h"

namespace common {

namespace {
void loadCellPicture(Sprite* cell, QStringView folder, QStringView extension, PictureReads& reads)
{
    if (!cell)
        return;
    if (auto path = picturePath(folder, cell->Tag, extension))
        cell->loadPicture(*path, reads);
}
} // namespace

void applyMapToCells(const MapIds& ids, const std::vector<Sprite*>& backgrounds,
                     const std::vector<Sprite*>& things, const CellFolders& folders)
{
    PictureReads reads;
    for (int k = 0; k < MapCellCount; ++k) {
        Sprite* background = k < int(backgrounds.size()) ? backgrounds[k] : nullptr;
        Sprite* thing = k < int(things.size()) ? things[k] : nullptr;
        if (background)
            background->Tag = ids.background[k];
        if (thing)
            thing->Tag = ids.thing[k];
        loadCellPicture(background, folders.background, u".jpg", reads);
        loadCellPicture(thing, folders.thing, u".gif", reads);
    }
}

void loadMapIntoCells(const QString& mapPath, const std::vector<Sprite*>& backgrounds,
                      const std::vector<Sprite*>& things, const CellFolders& folders)
{
    applyMapToCells(readMapFile(mapPath), backgrounds, things, folders);
}

} // namespace common
