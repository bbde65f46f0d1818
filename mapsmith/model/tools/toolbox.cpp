/*
 * Owns every tool in the strip's order, plus a fill gesture outside the strip, and routes each
 * press to one of them by button and modifier. It wires every gesture's notices to its own signals
 * and keeps the selection clipped to the map. It turns copy, cut and delete of that selection into
 * blocks and undo steps, and setting a stamp block also makes the stamp the current tool.
 */
#include "tools/toolbox.h"

#include "tools/erasertool.h"
#include "tools/rectangletool.h"
#include "tools/selecttool.h"
#include "tools/stamptool.h"
#include "tools/undonames.h"

#include <algorithm>

namespace mapsmith {

ToolBox::ToolBox(MapDocument& document, EditingState& editing, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_fill(std::make_unique<FillTool>(document, editing))
{
    // The brush is added first and starts as the current tool; the order of the add calls is the
    // strip's order.
    m_current = &add(std::make_unique<StrokeTool>(document, editing));
    add(std::make_unique<RectangleTool>(document, editing));
    add(std::make_unique<SelectTool>(document, editing, *this));
    auto stamp = std::make_unique<StampTool>(document, editing);
    m_stamp = stamp.get();
    add(std::move(stamp));
    add(std::make_unique<EraserTool>(document, editing));
    // The pick tool serves both as a strip tool and as the right button's gesture.
    m_pick = &add(std::make_unique<PickTool>(document, editing));
    wire(*m_fill);
}

ToolBox::~ToolBox() = default;

Tool& ToolBox::add(std::unique_ptr<Tool> tool)
{
    wire(*tool);
    m_tools.push_back(std::move(tool));
    return *m_tools.back();
}

void ToolBox::wire(Gesture& gesture)
{
    gesture.onNotice = [this](const QString& text) { emit notice(text); };
    gesture.onPaintedNothing = [this](const QString& text) { emit paintedNothing(text); };
}

Tool& ToolBox::find(ToolKind kind) const
{
    const auto found
        = std::find_if(m_tools.begin(), m_tools.end(), [kind](const auto& tool) { return tool->kind() == kind; });
    // The constructor adds one tool for each ToolKind, so the search always finds one.
    Q_ASSERT(found != m_tools.end());
    return **found;
}

void ToolBox::setTool(ToolKind kind)
{
    Tool& tool = find(kind);
    // The stamp cannot be chosen until it has a block. Choosing the current tool again emits
    // nothing.
    if (!tool.available() || &tool == m_current)
        return;
    m_current = &tool;
    emit toolChanged(kind);
}

Gesture* ToolBox::gestureFor(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    if (button == Qt::RightButton)
        return m_pick;
    if (button != Qt::LeftButton)
        return nullptr;
    // Shift with the left button fills, whatever the current tool is; buttons other than left and
    // right start no gesture.
    if (modifiers & Qt::ShiftModifier)
        return m_fill.get();
    return m_current;
}

void ToolBox::setSelection(const std::optional<QRect>& area)
{
    std::optional<QRect> on;
    if (area) {
        // Normalizing first lets a rectangle given right-to-left or bottom-to-top still intersect
        // the map. An area wholly off the map becomes no selection, and an unchanged result emits
        // nothing.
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
    // The erase runs only when there was a selection to copy. Both layers go back to the fresh
    // map's values in one step.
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

const std::optional<CellBlock>& ToolBox::stamp() const
{
    return m_stamp->block();
}

void ToolBox::setStamp(CellBlock block)
{
    // An empty block leaves the stamp and the current tool as they were.
    if (block.isEmpty())
        return;
    m_stamp->setBlock(std::move(block));
    emit stampChanged();
    // stampChanged goes out first; setTool then finds the stamp available.
    setTool(ToolKind::Stamp);
}

} // namespace mapsmith
