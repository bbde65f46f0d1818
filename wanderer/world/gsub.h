#pragma once
// The game's loading procedures.
//
// LoadMap and LoadTileTables skip every step that fails and always run to
// their end. LoadItemCatalog and LoadBag handle no failure: the first step
// that fails throws common::GameError, naming the file.
#include "common/errors.h"

#include <QString>

#include <optional>
#include <vector>

namespace common {
class Sprite;
}

namespace GSub {

// Map file "\data\maps\<mapName>.txt" onto the map screen's cells: each
// cell's Tag takes its ids, each widget the picture its id names.
void LoadMap(const QString& mapName, const std::vector<common::Sprite*>& ImageI,
             const std::vector<common::Sprite*>& ImageII);

// "\bases\pic\PID.txt" into BackgroundTable and "\bases\thi\TID.txt" into
// ThingTable.
void LoadTileTables();

// "\bases\props\propsinfo.txt" into ItemCatalog.
void LoadItemCatalog();

// "\data\savegames\bag.txt" into the first cells of the bag screen.
void LoadBag();

// LoadBag for the start menu's LOAD: a missing or damaged bag file comes back
// as the error, for the player to be told, and the game goes on (cells
// filled before the damage keep their new items). Other failures (a broken
// item catalog or bag screen picture) still pass on.
std::optional<common::GameError> LoadBagTellingBagFileErrors();

} // namespace GSub
