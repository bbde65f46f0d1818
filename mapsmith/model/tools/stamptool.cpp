/*
 * Shows and puts down the block held since the last copy or paste. With no block, both the preview
 * and a press do nothing.
 */
#include "tools/stamptool.h"

#include "tools/toolpictures.h"
#include "tools/undonames.h"

namespace mapsmith {

StampTool::StampTool(MapDocument& document, EditingState& editing, std::optional<CellBlock> block)
    : Tool(document, editing,
           {ToolKind::Stamp,
            QStringLiteral("印章"),
            QStringLiteral("印章 (Ctrl+V)：剪贴板里的格子跟着指针，单击放下（两层）"),
            QKeySequence(),
            stampPicture,
            {12, 12}})
    , m_block(std::move(block))
{
}

ToolPreview StampTool::preview(std::optional<int> pointerCell) const
{
    ToolPreview shown;
    if (m_block)
        shown.stampAt = pointerCell;
    return shown;
}

void StampTool::press(const CellHit& hit)
{
    // Clipping to the map is left to placeEdits, so a press near an edge still puts down the part
    // that fits.
    if (m_block)
        m_document.edit(UndoNames::Stamp, placeEdits(*m_block, hit.cell));
}

} // namespace mapsmith
