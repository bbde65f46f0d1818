#pragma once
// The stamp: a press puts the block down with its top-left cell on the
// pressed cell, both layers, one step, "印章"; what lies beyond the map's
// edges is left out.
#include "tools/cellblock.h"
#include "tools/tool.h"

namespace mapsmith {

class StampTool : public Tool {
public:
    StampTool(MapDocument& document, EditingState& editing, CellBlock block);
    void press(const CellHit& hit) override;
    bool byPlace() const override { return true; }

private:
    CellBlock m_block;
};

} // namespace mapsmith
