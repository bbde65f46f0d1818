/*
 * Keeps a drag's two corner cells from press to release and turns the rectangle between them into
 * one undo step. m_pressed guards each step: a press off the map leaves it false, so the later
 * enter, area and release do nothing.
 */
#include "tools/rectangletool.h"

#include "palettes/editingstate.h"
#include "tools/brushfit.h"
#include "tools/cellblock.h"
#include "tools/toolpictures.h"
#include "tools/undonames.h"

namespace mapsmith {

RectangleTool::RectangleTool(MapDocument& document, EditingState& editing)
    : Tool(document, editing,
           {ToolKind::Rectangle,
            QStringLiteral("矩形"),
            QStringLiteral("矩形 (R)：拖出一个矩形，松开时用画笔填满（正在编辑的层）"),
            QKeySequence(Qt::Key_R),
            rectanglePicture,
            {2, 2}})
{
}

void RectangleTool::press(const CellHit& hit)
{
    m_pressed = false;
    if (hit.cell < 0 || hit.cell >= common::MapCellCount)
        return;
    m_pressed = true;
    m_layer = hit.layer;
    m_from = m_to = hit.cell;
}

void RectangleTool::enter(const CellHit& hit)
{
    // A cell off the map leaves the last corner where it was.
    if (m_pressed && hit.cell >= 0 && hit.cell < common::MapCellCount)
        m_to = hit.cell;
}

std::optional<QRect> RectangleTool::area() const
{
    if (!m_pressed)
        return std::nullopt;
    return areaBetween(m_from, m_to);
}

void RectangleTool::release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // The brush is read at release, not at press. A brush of the other layer writes nothing.
    const auto value = m_editing.brushValue(m_layer);
    if (!value) {
        wrongLayer(m_layer);
        return;
    }
    // For example, corners at (5,3) and (2,7) span columns 2 to 5 and rows 3 to 7, which makes 20
    // edits.
    const QRect area = areaBetween(m_from, m_to);
    std::vector<CellEdit> edits;
    edits.reserve(std::size_t(area.width() * area.height()));
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column)
            edits.push_back(CellEdit{m_layer, cellIndex(column, row), *value});
    }
    m_document.edit(UndoNames::Rectangle, edits);
}

} // namespace mapsmith
