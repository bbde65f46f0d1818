#include "map/mapview.h"

#include "common/mapcells.h"

namespace mapview {

void showGameMap(const world::GameMap& map, const std::vector<common::Sprite*>& ImageI,
                 const std::vector<common::Sprite*>& ImageII)
{
    common::applyMapToCells(map.ids(), ImageI, ImageII, {u"\\bases\\pic\\", u"\\bases\\thi\\"});
}

} // namespace mapview
