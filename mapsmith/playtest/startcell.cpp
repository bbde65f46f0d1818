/*
 * A start cell is valid only when it is set and lies from 0 to MapCellCount − 1.
 */
#include "playtest/startcell.h"

#include "common/mapfile.h"

namespace mapsmith {

bool StartCell::valid(std::optional<int> cell)
{
    return cell && *cell >= 0 && *cell < common::MapCellCount;
}

} // namespace mapsmith
