#include "commands/mapio.h"

#include "common/stage.h"

namespace mapsmith {

common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things)
{
    common::MapIds ids;
    for (int k = 0; k < common::MapCellCount; ++k) {
        if (k < int(backgrounds.size()))
            ids.background[k] = backgrounds[k]->Tag;
        if (k < int(things.size()))
            ids.thing[k] = things[k]->Tag;
    }
    return ids;
}

bool saveCells(const QString& path, const std::vector<common::Sprite*>& backgrounds,
               const std::vector<common::Sprite*>& things, QString* reason)
{
    if (!common::writeMapFile(path, cellIds(backgrounds, things), reason))
        return false;
    for (common::Sprite* thing : things) {
        if (thing->Tag.isEmpty())
            thing->Tag = QStringLiteral("0");
    }
    return true;
}

void loadCells(const QString& path, const std::vector<common::Sprite*>& backgrounds,
               const std::vector<common::Sprite*>& things)
{
    common::loadMapIntoCells(path, backgrounds, things, EditorFolders);
}

} // namespace mapsmith
