/*
 * A cell counts only when present and within 0 to MapCellCount − 1.
 */
#include "playtest/startcell.h"

#include "common/core/mapfile.h"

namespace mapsmith {

bool StartCell::valid(std::optional<int> cell)
{
    return cell && *cell >= 0 && *cell < common::MapCellCount;
}

} // namespace mapsmith
