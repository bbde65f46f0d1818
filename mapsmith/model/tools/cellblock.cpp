/*
 * Copies, pastes and erases rectangles of map cells, turning them into lists of CellEdit for both
 * layers; every rectangle is clipped to mapArea first.
 */
#include "tools/cellblock.h"

#include <algorithm>

namespace mapsmith {

// Gives the inclusive rectangle spanning two cell indices in either order: cells at column 5 row 2
// and column 1 row 4 give columns 1 to 5, rows 2 to 4.
QRect areaBetween(int cellA, int cellB)
{
    const int columnA = cellA % common::MapColumns;
    const int rowA = cellA / common::MapColumns;
    const int columnB = cellB % common::MapColumns;
    const int rowB = cellB / common::MapColumns;
    return QRect(QPoint(std::min(columnA, columnB), std::min(rowA, rowB)),
                 QPoint(std::max(columnA, columnB), std::max(rowA, rowB)));
}

CellBlock copyCells(const MapDocument& document, const QRect& area)
{
    // Outside the map nothing is copied; inside, cells are stored row by row, left to right.
    const QRect on = area.intersected(mapArea());
    CellBlock block;
    if (on.isEmpty())
        return block;
    block.width = on.width();
    block.height = on.height();
    block.background.reserve(std::size_t(block.width * block.height));
    block.thing.reserve(std::size_t(block.width * block.height));
    for (int row = on.top(); row <= on.bottom(); ++row) {
        for (int column = on.left(); column <= on.right(); ++column) {
            block.background.push_back(document.cell(Layer::Background, cellIndex(column, row)));
            block.thing.push_back(document.cell(Layer::Thing, cellIndex(column, row)));
        }
    }
    return block;
}

std::vector<CellEdit> placeEdits(const CellBlock& block, int topLeftCell)
{
    std::vector<CellEdit> edits;
    if (block.isEmpty() || topLeftCell < 0 || topLeftCell >= common::MapCellCount)
        return edits;
    // at keeps the full block size even past the map edge; offsets are taken from at, not the
    // clipped rectangle, so a paste hanging off the right or bottom keeps the block's top-left
    // part. All background edits come before all thing edits.
    const QRect at(topLeftCell % common::MapColumns, topLeftCell / common::MapColumns, block.width, block.height);
    const QRect on = at.intersected(mapArea());
    edits.reserve(std::size_t(2 * on.width() * on.height()));
    for (const Layer layer : {Layer::Background, Layer::Thing}) {
        for (int row = on.top(); row <= on.bottom(); ++row) {
            for (int column = on.left(); column <= on.right(); ++column)
                edits.push_back(
                    CellEdit{layer, cellIndex(column, row), block.value(layer, column - at.left(), row - at.top())});
        }
    }
    return edits;
}

std::vector<CellEdit> eraseEdits(const MapDocument& document, const QRect& area, std::initializer_list<Layer> layers)
{
    std::vector<CellEdit> edits;
    const QRect on = area.intersected(mapArea());
    if (on.isEmpty())
        return edits;
    for (const Layer layer : layers) {
        for (int row = on.top(); row <= on.bottom(); ++row) {
            for (int column = on.left(); column <= on.right(); ++column)
                edits.push_back(CellEdit{layer, cellIndex(column, row), document.freshValue(layer)});
        }
    }
    return edits;
}

} // namespace mapsmith
