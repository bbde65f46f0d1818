#include "tools/selecttool.h"

#include "tools/cellblock.h"
#include "tools/toolbox.h"

namespace mapsmith {

SelectTool::SelectTool(MapDocument& document, EditingState& editing, ToolBox& toolBox)
    : Tool(document, editing)
    , m_toolBox(toolBox)
{
}

void SelectTool::press(const CellHit& hit)
{
    if (hit.cell < 0 || hit.cell >= common::MapCellCount)
        return;
    m_from = hit.cell;
    m_toolBox.setSelection(areaBetween(hit.cell, hit.cell));
}

void SelectTool::enter(const CellHit& hit)
{
    if (m_from && hit.cell >= 0 && hit.cell < common::MapCellCount)
        m_toolBox.setSelection(areaBetween(*m_from, hit.cell));
}

} // namespace mapsmith
