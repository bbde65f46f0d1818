/*
 * Links the game map's cell ids to picture files: showGameMap passes the ids and both picture
 * folders to the shared cell routine, and picturePaths lists the files those ids name.
 */
#include "map/mapview.h"

#include "common/widgets/mapcells.h"
#include "common/core/paths.h"

#include <QSet>

namespace mapview {

namespace {
constexpr QStringView BackgroundFolder = u"\\bases\\pic\\";
constexpr QStringView ThingFolder = u"\\bases\\thi\\";
} // namespace

void showGameMap(const world::GameMap& map, const std::vector<common::Sprite*>& ImageI,
                 const std::vector<common::Sprite*>& ImageII)
{
    common::applyMapToCells(map.ids(), ImageI, ImageII, {BackgroundFolder, ThingFolder});
}

QStringList picturePaths(const world::GameMap& map)
{
    const common::PictureFolder backgrounds(BackgroundFolder, u".jpg");
    const common::PictureFolder things(ThingFolder, u".gif");
    // A set, so a picture used by many cells is listed once; the order of the returned list is not
    // fixed.
    QSet<QString> paths;
    for (int k = 0; k < world::GameMap::CellCount; ++k) {
        for (const auto& path : {backgrounds.path(map.background(k)), things.path(map.thing(k))}) {
            // An id that names no file gives an empty optional and is skipped.
            if (path)
                paths.insert(*path);
        }
    }
    return QStringList(paths.begin(), paths.end());
}

} // namespace mapview
