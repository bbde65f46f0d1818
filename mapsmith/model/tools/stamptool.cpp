#include "tools/stamptool.h"

#include "tools/undonames.h"

namespace mapsmith {

StampTool::StampTool(MapDocument& document, EditingState& editing, CellBlock block)
    : Tool(document, editing)
    , m_block(std::move(block))
{
}

void StampTool::press(const CellHit& hit)
{
    m_document.edit(UndoNames::Stamp, placeEdits(m_block, hit.cell));
}

} // namespace mapsmith
