#pragma once
// The game map on the map screen's cells.
#include "world/gamemap.h"

#include <QStringList>

#include <vector>

namespace common {
class Sprite;
}

namespace mapview {

// Each cell's Tag takes the map's ids for it, so the Tags always read as the
// map the walker walks on; each picture becomes the one its id names
// ("\bases\pic\<id>.jpg", "\bases\thi\<id>.gif"). A cell whose id names no
// picture, or whose picture cannot be read, keeps the picture it had (each
// such skip is told under "common.mapcells").
void showGameMap(const world::GameMap& map, const std::vector<common::Sprite*>& ImageI,
                 const std::vector<common::Sprite*>& ImageII);

// The picture files the map's ids name, each once (ids that name no file
// left out).
QStringList picturePaths(const world::GameMap& map);

} // namespace mapview
