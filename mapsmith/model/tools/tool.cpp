/*
 * Implements the shared tool face and the three gestures every tool keeps: the brush stroke, the
 * fill and the pick. A stroke runs press, enter, release. Press opens a new document stroke and
 * clears the per-cell painted flags, paint lets each cell through once, and put writes it under
 * the stroke number. Release sets the stroke number back to 0, so later enters are ignored.
 */
#include "tools/tool.h"

#include "palettes/editingstate.h"
#include "tools/brushfit.h"
#include "tools/toolpictures.h"

namespace mapsmith {

Tool::Tool(MapDocument& document, EditingState& editing, ToolFace face)
    : Gesture(document, editing)
    , m_face(std::move(face))
{
}

ToolPreview Tool::preview(std::optional<int>) const
{
    return ToolPreview{area(), std::nullopt};
}

QIcon Tool::icon() const
{
    return QIcon(picture());
}

QCursor Tool::cursor() const
{
    if (!m_cursor) {
        const QPoint spot = hotSpot();
        m_cursor = QCursor(picture(), spot.x(), spot.y());
    }
    return *m_cursor;
}

QCursor Tool::pointer() const
{
    if (paintsWithBrush() && layerCursor(m_editing) == Qt::ForbiddenCursor)
        return QCursor(Qt::ForbiddenCursor);
    return cursor();
}

StrokeTool::StrokeTool(MapDocument& document, EditingState& editing)
    : StrokeTool(document, editing,
                 {ToolKind::Brush,
                  QStringLiteral("画笔"),
                  QStringLiteral("画笔 (B)：单击或拖动绘制，Shift+单击填充，右键吸取"),
                  QKeySequence(Qt::Key_B),
                  pencilPicture,
                  {2, 22}})
{
}

StrokeTool::StrokeTool(MapDocument& document, EditingState& editing, ToolFace face)
    : Tool(document, editing, std::move(face))
{
}

void StrokeTool::press(const CellHit& hit)
{
    m_stroke = m_document.newStroke();
    m_layer = hit.layer;
    // One flag per map cell, reset at each press, so a cell entered twice in one drag is painted
    // once.
    m_painted.assign(common::MapCellCount, false);
    // The stroke stays on this layer: with a brush of the other one it
    // changes nothing anywhere.
    if (!brushFitsLayer(m_editing, m_layer))
        wrongLayer(m_layer);
    // The pressed cell goes through paint even with a wrong brush. For the brush, put then finds
    // no value and writes nothing.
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
    // Cells off the map are skipped here, so press and enter pass hits on without checking them.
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

PickTool::PickTool(MapDocument& document, EditingState& editing)
    : Tool(document, editing,
           {ToolKind::Pick,
            QStringLiteral("吸取"),
            QStringLiteral("吸取 (I)：单击格子，用它的图片作画笔"),
            QKeySequence(Qt::Key_I),
            dropperPicture,
            {2, 22}})
{
}

void PickTool::press(const CellHit& hit)
{
    if (hit.cell >= 0 && hit.cell < common::MapCellCount)
        m_editing.pick(hit.layer, m_document.cell(hit.layer, hit.cell).id);
}

} // namespace mapsmith
