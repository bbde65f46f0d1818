#pragma once
// The thing table "TID.txt" and the one rule of which thing the figure may
// walk into. The game's walking and the map check both decide with this, so
// a map the check calls walkable is walkable in the game.
#include "common/core/tablefile.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace common {

struct ThingInfo {
    QString Text;
    bool Passable = false;        // false: the figure may not enter a cell holding this thing
    std::int16_t FigureOnTop = 0; // 0: the thing is drawn over the figure walking toward it
};

// Record n describes the thing id "-n"; record 0 the cell without a thing.
using ThingTable = std::vector<ThingInfo>;

// Reads the table from path into `table` with the tables' skipping rules: a
// file that cannot be read keeps the old highest index with empty records
// (none passable).
void readThingTable(const QString& path, ThingTable& table, LogCategory category);

// The record a thing picture's Tag selects, or none. The whole Tag must read
// as a number (blanks around it allowed); thing ids are stored negated, so
// "-3" selects record 3, rounded half to even. An empty or non-numeric Tag,
// or a number the table has no record for, selects none.
const ThingInfo* thingRecordForTag(const ThingTable& table, QStringView tag);

// Whether the figure may enter a cell whose thing picture has this Tag.
inline bool canEnterThing(const ThingTable& table, QStringView tag)
{
    const ThingInfo* record = thingRecordForTag(table, tag);
    return record && record->Passable;
}

// The record of the shipped blocking water thing ("水面"), to name it to a
// map maker who drew water; none when the table has no such blocking thing.
std::optional<int> waterBlockerRecord(const ThingTable& table);

} // namespace common
