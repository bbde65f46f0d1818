#pragma once
// The game's loading procedures.
//
// LoadMap and LoadTileTables skip every step that fails and always run to
// their end; each skip is logged at debug level ("wanderer.mapload",
// "common.mapfile", "common.mapcells", "wanderer.tiletables").
// LoadItemCatalog and LoadBag handle no failure: the first step that fails
// abandons the load, and the failure, naming the file, is given back as the
// result. Nothing here throws; the caller decides how the player is told.
#include "common/errors.h"

#include <QByteArray>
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

// A map file's bytes onto the cells with LoadMap's rules: the map given on
// the command line, and each time it changes.
void LoadMapBytes(const QByteArray& bytes, const std::vector<common::Sprite*>& ImageI,
                  const std::vector<common::Sprite*>& ImageII);

// "\bases\pic\PID.txt" into BackgroundTable and "\bases\thi\TID.txt" into
// ThingTable.
void LoadTileTables();

// "\bases\props\propsinfo.txt" into ItemCatalog. A file that fails part-way
// leaves the records read so far and empty ones after them.
[[nodiscard]] std::optional<common::GameError> LoadItemCatalog();

// How a bag load that did not finish failed.
struct BagLoadFailure {
    common::GameError error;
    // The bag file itself is at fault: it is missing, or what it says cannot
    // be put into the bag. The player can be told and the game can go on.
    // Otherwise the installation is broken (the item catalog, the bag
    // screen's picture).
    bool inBagFile = false;
};

// "\data\savegames\bag.txt" into the first cells of the bag. Cells filled
// before a failure keep their new items; the failing item leaves its cell as
// it was.
[[nodiscard]] std::optional<BagLoadFailure> LoadBag();

} // namespace GSub
