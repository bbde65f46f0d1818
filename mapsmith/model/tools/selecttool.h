#pragma once
// The selection: a drag spans the selected rectangle from the pressed cell
// to the cell under the pointer; a click selects one cell. Selecting is no
// edit of the map.
#include "tools/tool.h"

namespace mapsmith {

class ToolBox;

class SelectTool : public Tool {
public:
    SelectTool(MapDocument& document, EditingState& editing, ToolBox& toolBox);
    void press(const CellHit& hit) override;
    void enter(const CellHit& hit) override;
    // A press beside the grid selects nothing.
    void pressBeside() override;
    bool byPlace() const override { return true; }

private:
    ToolBox& m_toolBox;
    std::optional<int> m_from;
};

} // namespace mapsmith
