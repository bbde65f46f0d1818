/*
 * Returns all shared display, player and table state to program-start values, clearing each table
 * together with its separately stored highest index.
 */
#include "world/gamestate.h"

void resetSharedState()
{
    data::SavedScreenWidth = 0;
    data::SavedScreenHeight = 0;
    data::DisplayModeSet = false;
    data::PlayerX = 0;
    data::PlayerY = 0;
    game::ItemCatalog.clear();
    game::ItemMaxIndex = 0;
    game::SelectedBagSlot = 0;
    game::ThingTable.clear();
    game::ThingMaxIndex = 0;
    game::BackgroundTable.clear();
    game::BackgroundMaxIndex = 0;
}
