#include "tools/tool.h"

#include "palettes/editingstate.h"
#include "tools/brushfit.h"

namespace mapsmith {

Tool::Tool(MapDocument& document, EditingState& editing)
    : m_document(document)
    , m_editing(editing)
{
}

Tool::~Tool() = default;

void Tool::enter(const CellHit&)
{
}

void Tool::release()
{
}

void Tool::notice(const QString& text) const
{
    if (onNotice)
        onNotice(text);
}

void Tool::wrongLayer(Layer layer) const
{
    const QString text = wrongLayerNotice(layer);
    notice(text);
    if (onPaintedNothing)
        onPaintedNothing(text);
}

void StrokeTool::press(const CellHit& hit)
{
    m_stroke = m_document.newStroke();
    m_layer = hit.layer;
    m_painted.assign(common::MapCellCount, false);
    // The stroke stays on this layer: with a brush of the other one it
    // changes nothing anywhere.
    if (!brushFitsLayer(m_editing, m_layer))
        wrongLayer(m_layer);
    paint(hit.cell);
}

void StrokeTool::enter(const CellHit& hit)
{
    // The stroke stays on the layer it began on.
    if (m_stroke != 0 && hit.layer == m_layer)
        paint(hit.cell);
}

void StrokeTool::release()
{
    m_stroke = 0;
}

void StrokeTool::paint(int cell)
{
    if (cell < 0 || cell >= common::MapCellCount || m_painted[std::size_t(cell)])
        return;
    m_painted[std::size_t(cell)] = true;
    put(cell);
}

void StrokeTool::put(int cell)
{
    if (const auto value = m_editing.brushValue(m_layer))
        m_document.paint(m_layer, cell, *value, m_stroke);
}

void FillTool::press(const CellHit& hit)
{
    const auto value = m_editing.brushValue(hit.layer);
    if (!value) {
        wrongLayer(hit.layer);
        return;
    }
    const int changed = m_document.fill(hit.layer, hit.cell, *value);
    notice(QStringLiteral("填充改变了 %1 个格子").arg(changed));
}

void PickTool::press(const CellHit& hit)
{
    if (hit.cell >= 0 && hit.cell < common::MapCellCount)
        m_editing.pick(hit.layer, m_document.cell(hit.layer, hit.cell).id);
}

} // namespace mapsmith
