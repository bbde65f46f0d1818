#include "tools/toolbox.h"

#include "tools/erasertool.h"
#include "tools/rectangletool.h"
#include "tools/selecttool.h"
#include "tools/stamptool.h"
#include "tools/undonames.h"

namespace mapsmith {

ToolBox::ToolBox(MapDocument& document, EditingState& editing, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_editing(editing)
{
}

ToolBox::~ToolBox() = default;

void ToolBox::setTool(ToolKind tool)
{
    if (tool == ToolKind::Stamp && !m_stamp)
        return;
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged(tool);
}

std::unique_ptr<Tool> ToolBox::toolFor(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button == Qt::RightButton)
        return std::make_unique<PickTool>(m_document, m_editing);
    if (button != Qt::LeftButton)
        return nullptr;
    if (modifiers & Qt::ShiftModifier)
        return std::make_unique<FillTool>(m_document, m_editing);
    switch (m_tool) {
    case ToolKind::Brush: return std::make_unique<StrokeTool>(m_document, m_editing);
    case ToolKind::Rectangle: return std::make_unique<RectangleTool>(m_document, m_editing);
    case ToolKind::Select: return std::make_unique<SelectTool>(m_document, m_editing, *this);
    case ToolKind::Stamp:
        if (m_stamp)
            return std::make_unique<StampTool>(m_document, m_editing, *m_stamp);
        return nullptr;
    case ToolKind::Eraser: return std::make_unique<EraserTool>(m_document, m_editing);
    case ToolKind::Pick: return std::make_unique<PickTool>(m_document, m_editing);
    }
    return nullptr;
}

void ToolBox::setSelection(const std::optional<QRect>& area)
{
    std::optional<QRect> on;
    if (area) {
        const QRect clipped = area->normalized().intersected(mapArea());
        if (!clipped.isEmpty())
            on = clipped;
    }
    if (on == m_selection)
        return;
    m_selection = on;
    emit selectionChanged();
}

std::optional<CellBlock> ToolBox::copy() const
{
    if (!m_selection)
        return std::nullopt;
    return copyCells(m_document, *m_selection);
}

std::optional<CellBlock> ToolBox::cut()
{
    auto block = copy();
    if (block)
        m_document.edit(UndoNames::Cut, eraseEdits(m_document, *m_selection, {Layer::Background, Layer::Thing}));
    return block;
}

int ToolBox::eraseSelection()
{
    if (!m_selection)
        return 0;
    return m_document.edit(UndoNames::Delete, eraseEdits(m_document, *m_selection, {Layer::Background, Layer::Thing}));
}

void ToolBox::setStamp(CellBlock block)
{
    if (block.isEmpty())
        return;
    m_stamp = std::move(block);
    emit stampChanged();
    setTool(ToolKind::Stamp);
}

} // namespace mapsmith
