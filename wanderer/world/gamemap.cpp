/*
 * Checks every cell index with isCell before touching the map's id arrays: reads outside the grid
 * get an empty id, and writes there are dropped.
 */
#include "world/gamemap.h"

namespace world {

namespace {
const QString& noId()
{
    // Static, so the reference handed out for out-of-grid reads never dangles.
    static const QString empty;
    return empty;
}
} // namespace

const QString& GameMap::background(int cell) const
{
    return isCell(cell) ? m_ids.background[std::size_t(cell)] : noId();
}

const QString& GameMap::thing(int cell) const
{
    return isCell(cell) ? m_ids.thing[std::size_t(cell)] : noId();
}

void GameMap::setBackground(int cell, const QString& id)
{
    if (isCell(cell))
        m_ids.background[std::size_t(cell)] = id;
}

void GameMap::setThing(int cell, const QString& id)
{
    if (isCell(cell))
        m_ids.thing[std::size_t(cell)] = id;
}

} // namespace world
