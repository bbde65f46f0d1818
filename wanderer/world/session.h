#pragma once
// Everything the game knows across its screens, in one place: the tables it
// loaded, the map, the player's position, the display size it found at start, what the
// bag holds and the bag slot clicked last. Screens and loaders reach it
// through session(); tests put it back to the state of a fresh run with
// reset().
//
// What is process plumbing, not game state, stays with its one owner, and
// tests replace each through one fixture: the failure handler
// (common/errors.h; FatalRecorder), the exit hooks (common/errors.h; run out
// by testing_support::endGame), the program folder (common/paths.h;
// DataTree), the display backend (display/displaymode.h; FakeDisplayInstall),
// the display policy (flow/gamedisplay.h; its reset()) and what ends the
// process (app/ending.h; the start menu tests' recorder).
#include "world/bagcontents.h"
#include "world/gamemap.h"

#include "common/core/backgroundtable.h"
#include "common/core/thingtable.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace world {

struct ItemInfo {
    std::int16_t Id = 0;
    QString Name;
    QString TipText;
};

// The thing table's records: shared with the map check, which decides
// passability by the same rule as the walking figure.
using ThingInfo = common::ThingInfo;

// The background table's records: the editor reads them too.
using BackgroundInfo = common::BackgroundInfo;

class GameSession {
public:
    // Back to the state at program start: zero, false, empty tables, a map
    // of empty ids and an empty bag. A bag screen that still exists stays told about the bag.
    void reset();

    // The display size found when the game started, in pixels. Whether the
    // game's display mode is in force is the display policy's
    // (display/displaypolicy.h), which writes these two.
    float SavedScreenWidth = 0;
    float SavedScreenHeight = 0;

    // The figure's position in map units (column and row when both are whole).
    float PlayerX = 0;
    float PlayerY = 0;

    // Tables, each replaced wholesale by its loader. Record n of a table is
    // element n; the highest indexes below are derived from the sizes.
    std::vector<ItemInfo> ItemCatalog;
    std::vector<ThingInfo> ThingTable;
    std::vector<BackgroundInfo> BackgroundTable;

    // The map being walked: the ids of its 450 cells.
    GameMap Map;

    // The bag's 24 cells.
    BagContents Bag;

    // The bag cell clicked last, 0 to 23; 0 until the first click.
    std::int16_t SelectedBagSlot = 0;

    // Highest record indexes. The catalog's is 0 while it is empty (it is
    // never loaded with a negative one); a tile table loaded with a negative
    // highest index is empty and reports -1.
    int ItemMaxIndex() const { return ItemCatalog.empty() ? 0 : int(ItemCatalog.size()) - 1; }
    int ThingMaxIndex() const { return int(ThingTable.size()) - 1; }
    int BackgroundMaxIndex() const { return int(BackgroundTable.size()) - 1; }

    // The catalog record a rounded number selects, or none when there is no
    // such record. (Thing records are selected by common::thingRecordForTag,
    // the one rule the walking figure and the map check share.)
    const ItemInfo* itemRecord(double k) const;
};

// The session of this run.
GameSession& session();

} // namespace world
