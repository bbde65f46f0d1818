/*
 * Each cell the eraser enters becomes one edit that sets the edited layer to the document's fresh
 * value. Every such edit is part of the current stroke.
 */
#include "tools/erasertool.h"

#include "tools/toolpictures.h"
#include "tools/undonames.h"

namespace mapsmith {

QString EraserTool::name() const
{
    return QStringLiteral("橡皮");
}

QString EraserTool::toolTip() const
{
    return QStringLiteral("橡皮 (E)：正在编辑的层恢复为新地图的样子（背景 2，物体 0）");
}

QPixmap EraserTool::picture() const
{
    return eraserPicture();
}

void EraserTool::put(int cell)
{
    m_document.edit(UndoNames::Erase, {CellEdit{layer(), cell, m_document.freshValue(layer())}}, stroke());
}

} // namespace mapsmith
