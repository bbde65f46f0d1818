/*
 * Decides from the editing state whether the current brush has a value for a layer, and gives the
 * matching notice and pointer.
 */
#include "tools/brushfit.h"

#include "palettes/editingstate.h"

namespace mapsmith {

bool brushFitsLayer(const EditingState& editing, Layer layer)
{
    return editing.brushValue(layer).has_value();
}

QString wrongLayerNotice(Layer edited)
{
    return edited == Layer::Thing ? QStringLiteral("当前画笔是背景图片，正在编辑物体层 —— 点击“正在编辑”切换")
                                  : QStringLiteral("当前画笔是物体图片，正在编辑背景层 —— 点击“正在编辑”切换");
}

Qt::CursorShape layerCursor(const EditingState& editing, Qt::CursorShape fitting)
{
    return brushFitsLayer(editing, editing.layer()) ? fitting : Qt::ForbiddenCursor;
}

} // namespace mapsmith
