#include "tools/erasertool.h"

#include "tools/undonames.h"

namespace mapsmith {

void EraserTool::put(int cell)
{
    m_document.edit(UndoNames::Erase, {CellEdit{layer(), cell, m_document.freshValue(layer())}}, stroke());
}

} // namespace mapsmith
