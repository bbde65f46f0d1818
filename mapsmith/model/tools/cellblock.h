#pragma once
// A rectangle of cells of both layers, lifted off the map: what a copy
// takes, what a stamp puts down. Areas are rectangles of whole cells in
// columns and rows (x is the column, y the row).
#include "document/mapdocument.h"

#include <QRect>

#include <vector>

namespace mapsmith {

// The whole map as an area.
inline QRect mapArea()
{
    return QRect(0, 0, common::MapColumns, common::MapRows);
}
inline int cellIndex(int column, int row)
{
    return row * common::MapColumns + column;
}
// The smallest area holding both cells, whichever corner each one is.
QRect areaBetween(int cellA, int cellB);

struct CellBlock {
    int width = 0;
    int height = 0;
    // Row by row, width * height values each.
    std::vector<CellValue> background;
    std::vector<CellValue> thing;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    const CellValue& value(Layer layer, int column, int row) const
    {
        return (layer == Layer::Background ? background : thing)[std::size_t(row * width + column)];
    }
    bool operator==(const CellBlock&) const = default;
};

// The cells of the area (clipped to the map) as a block; empty when nothing
// of the area lies on the map.
CellBlock copyCells(const MapDocument& document, const QRect& area);

// The edits that put the block down with its top-left cell on the given
// cell; the block's cells beyond the map's edges are left out.
std::vector<CellEdit> placeEdits(const CellBlock& block, int topLeftCell);

// The edits that give the area's cells (clipped to the map) the fresh
// map's values, on the given layers.
std::vector<CellEdit> eraseEdits(const MapDocument& document, const QRect& area, std::initializer_list<Layer> layers);

} // namespace mapsmith
