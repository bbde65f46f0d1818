#pragma once
// The stamp: a press puts the block down with its top-left cell on the
// pressed cell, both layers, one step, "印章"; what lies beyond the map's
// edges is left out. It has a block once a copy or a paste gave it one;
// until then it cannot be chosen.
#include "tools/cellblock.h"
#include "tools/tool.h"

namespace mapsmith {

class StampTool : public Tool {
public:
    StampTool(MapDocument& document, EditingState& editing, std::optional<CellBlock> block = std::nullopt);
    void press(const CellHit& hit) override;
    bool byPlace() const override { return true; }

    const std::optional<CellBlock>& block() const { return m_block; }
    void setBlock(CellBlock block) { m_block = std::move(block); }
    bool available() const override { return m_block.has_value(); }
    // The block follows the pointer over the grid.
    ToolPreview preview(std::optional<int> pointerCell) const override;

private:
    std::optional<CellBlock> m_block;
};

} // namespace mapsmith
