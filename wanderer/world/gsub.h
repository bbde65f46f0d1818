#pragma once
// The game's loading procedures.
//
// LoadMap and LoadTileTables skip every step that fails and always run to
// their end; each skip is logged at debug level ("wanderer.mapload",
// "common.mapfile", "wanderer.tiletables"; the pictures the map screen cannot
// show for the map's ids under "common.mapcells").
// LoadItemCatalog and LoadBag handle no failure: the first step that fails
// abandons the load, and the failure, naming the file, is given back as the
// result. Nothing here throws; the caller decides how the player is told.
#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace GSub {

// Map file "\data\maps\<mapName>.txt" into the session's map (world::
// session().Map): each cell takes the ids read for it, empty ids where the
// file has no field. A name that is no safe id reads no file and leaves every
// cell with empty ids. The map screen shows the map afterwards.
void LoadMap(const QString& mapName);

// A map file's ids, read with LoadMap's rules, into the session's map: the
// map file given on the command line, and each time it changes.
void LoadMapIds(common::MapIds ids);

// "\bases\pic\PID.txt" into BackgroundTable and "\bases\thi\TID.txt" into
// ThingTable.
void LoadTileTables();
// The two files LoadTileTables reads, background table first.
QString BackgroundTablePath();
QString ThingTablePath();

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

// Builds the bag screen (at most once; later calls find it built), or gives
// back why it cannot be built. The screens are not the loaders' business: the
// caller hands this step in (none: the bag is filled without a screen).
using BuildBagScreen = std::function<std::optional<common::GameError>()>;

// "\data\savegames\bag.txt" into the first cells of the bag. The bag screen
// is built before the first item goes in (a count of 0 or less builds
// nothing); a screen that cannot be built fails the load. Cells filled before
// a failure keep their new items; the failing item leaves its cell as it was.
[[nodiscard]] std::optional<BagLoadFailure> LoadBag(const BuildBagScreen& buildBagScreen);

} // namespace GSub
