/*
 * Reuses the stroke machinery: StrokeTool decides which cells a drag reaches, once each, and this
 * tool only picks their value.
 */
#include "tools/erasertool.h"

#include "tools/toolpictures.h"
#include "tools/undonames.h"

namespace mapsmith {

EraserTool::EraserTool(MapDocument& document, EditingState& editing)
    : StrokeTool(document, editing,
                 {ToolKind::Eraser,
                  QStringLiteral("橡皮"),
                  QStringLiteral("橡皮 (E)：正在编辑的层恢复为新地图的样子（背景 2，物体 0）"),
                  QKeySequence(Qt::Key_E),
                  eraserPicture,
                  {10, 21}})
{
}

void EraserTool::put(int cell)
{
    // The fresh value is asked for on the stroke's layer, and the stroke number ties the whole
    // drag into one undo step.
    m_document.edit(UndoNames::Erase, {CellEdit{layer(), cell, m_document.freshValue(layer())}}, stroke());
}

} // namespace mapsmith
