#include "world/gsub.h"

#include "common/mapcells.h"
#include "common/paths.h"

namespace GSub {

void LoadMap(const QString& mapName, const std::vector<common::Sprite*>& ImageI,
             const std::vector<common::Sprite*>& ImageII)
{
    // The map name comes from the game itself ("44"), but it still goes
    // through the id rule so no name can reach another folder.
    common::MapIds ids;
    if (common::isSafeId(mapName))
        ids = common::readMapFile(
            common::dataPath(QStringLiteral("\\data\\maps\\") + mapName + QStringLiteral(".txt")));
    common::applyMapToCells(ids, ImageI, ImageII, {u"\\bases\\pic\\", u"\\bases\\thi\\"});
}

} // namespace GSub
