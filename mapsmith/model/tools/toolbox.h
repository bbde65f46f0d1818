#pragma once
// The map maker's tools apart from any window: which tool the left button
// uses, the selected cells, the stamp, and the commands on the selection
// (copy, cut, delete, select all). The canvas asks it for the gesture a
// press starts; keys and the tool strip choose the tool.
#include "tools/cellblock.h"
#include "tools/tool.h"

#include <QObject>

#include <memory>
#include <optional>

namespace mapsmith {

class EditingState;

enum class ToolKind { Brush, Rectangle, Select, Stamp, Eraser, Pick };

class ToolBox : public QObject {
    Q_OBJECT
public:
    ToolBox(MapDocument& document, EditingState& editing, QObject* parent = nullptr);
    ~ToolBox() override;

    ToolKind tool() const { return m_tool; }
    // The stamp needs a block first (a copy or a paste): without one the
    // tool stays as it is.
    void setTool(ToolKind tool);

    // The gesture a press starts. Whatever the tool, the right button picks
    // and Shift with the left button fills, as they always did; otherwise the
    // left button uses the tool. None for other buttons.
    std::unique_ptr<Tool> toolFor(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // The selected cells, always on the map; none when nothing is selected.
    const std::optional<QRect>& selection() const { return m_selection; }
    // Clipped to the map; an area beside it selects nothing.
    void setSelection(const std::optional<QRect>& area);
    void selectAll() { setSelection(mapArea()); }

    // The selected cells of both layers; none without a selection.
    std::optional<CellBlock> copy() const;
    // The same, and the cells then hold the fresh map's values on both
    // layers (one step, "剪切").
    std::optional<CellBlock> cut();
    // The selected cells take the fresh map's values on both layers (one
    // step, "删除"); returns how many changed.
    int eraseSelection();

    // The block the stamp puts down; setting one makes the stamp the tool.
    const std::optional<CellBlock>& stamp() const { return m_stamp; }
    void setStamp(CellBlock block);

signals:
    void toolChanged(mapsmith::ToolKind tool);
    void selectionChanged();
    void stampChanged();

private:
    MapDocument& m_document;
    EditingState& m_editing;
    ToolKind m_tool = ToolKind::Brush;
    std::optional<QRect> m_selection;
    std::optional<CellBlock> m_stamp;
};

} // namespace mapsmith
