#pragma once
// State shared by the game's screens for the whole run. Everything starts at
// zero, false or empty and is replaced wholesale by the procedure that loads it.
#include <QString>
#include <cstdint>
#include <vector>

namespace data {
inline float SavedScreenWidth = 0;
inline float SavedScreenHeight = 0;
// Set around the first recording of the display size, so that later visits
// to the start menu keep the size the display had before the game started.
inline bool DisplayModeSet = false;
// The figure's position in map units (column and row when both are whole).
inline float PlayerX = 0;
inline float PlayerY = 0;
} // namespace data

namespace game {

struct ItemInfo {
    std::int16_t Id = 0;
    QString Name;
    QString TipText;
};

struct ThingInfo {
    QString Text;
    bool Passable = false;
    std::int16_t FigureOnTop = 0;
};

struct BackgroundInfo {
    QString Text;
    bool Flag = false;
};

inline std::vector<ItemInfo> ItemCatalog;
inline std::int16_t ItemMaxIndex = 0;
inline std::int16_t SelectedBagSlot = 0;
inline std::vector<ThingInfo> ThingTable;
inline std::int16_t ThingMaxIndex = 0;
inline std::vector<BackgroundInfo> BackgroundTable;
inline std::int16_t BackgroundMaxIndex = 0;

} // namespace game

// Back to the state at program start (tests run many games in one process).
void resetSharedState();
