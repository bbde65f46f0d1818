/*
 * Drives the tool box's selection from the pointer. A press on the map selects that one cell and
 * keeps it as the anchor, and each entered cell re-spans the selection from the anchor. A press on
 * a cell off the map only drops the anchor and leaves the selection as it was; a press beside the
 * grid clears both.
 */
#include "tools/selecttool.h"

#include "tools/cellblock.h"
#include "tools/toolbox.h"
#include "tools/toolpictures.h"

namespace mapsmith {

SelectTool::SelectTool(MapDocument& document, EditingState& editing, ToolBox& toolBox)
    : Tool(document, editing,
           {ToolKind::Select,
            QStringLiteral("选择"),
            QStringLiteral("选择 (S)：拖出选区；Ctrl+C 复制、Ctrl+X 剪切、Delete 擦除，两层一起"),
            QKeySequence(Qt::Key_S),
            selectionPicture,
            {2, 2}})
    , m_toolBox(toolBox)
{
}

void SelectTool::press(const CellHit& hit)
{
    m_from.reset();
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

void SelectTool::pressBeside()
{
    m_from.reset();
    m_toolBox.setSelection(std::nullopt);
}

} // namespace mapsmith
