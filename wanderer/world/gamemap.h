#pragma once
// The map the player walks on: the 450 cells of the 25 x 18 grid, row by
// row, each a background id and a thing id exactly as the map file gave them
// (empty where the file had no field). LoadMap fills it; the map screen shows
// it and the walker looks ahead in it. Nothing reads the map back from the
// screen's pictures.
#include "common/core/mapfile.h"

#include <QString>

namespace world {

class GameMap {
public:
    static constexpr int CellCount = common::MapCellCount;

    // True for 0 to 449.
    static bool isCell(int cell) { return cell >= 0 && cell < CellCount; }

    // The ids of a cell; empty ids for any index outside the grid.
    const QString& background(int cell) const;
    const QString& thing(int cell) const;

    // Changes one cell's id; an index outside the grid changes nothing.
    void setBackground(int cell, const QString& id);
    void setThing(int cell, const QString& id);

    // All cells at once, as the map file is read and written.
    const common::MapIds& ids() const { return m_ids; }
    void assign(common::MapIds ids) { m_ids = std::move(ids); }

private:
    common::MapIds m_ids;
};

} // namespace world
