#pragma once
// The map maker's tools apart from any window: the tools in the strip's
// order (one object each for the editor's run), the current one, the
// selected cells, the stamp, and the commands on the selection (copy, cut,
// delete, select all). The canvas asks it for the gesture a press starts;
// keys and the tool strip choose the tool.
#include "tools/cellblock.h"
#include "tools/tool.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace mapsmith {

class EditingState;
class StampTool;

class ToolBox : public QObject {
    Q_OBJECT
public:
    ToolBox(MapDocument& document, EditingState& editing, QObject* parent = nullptr);
    ~ToolBox() override;

    // Every tool, in the strip's order.
    const std::vector<std::unique_ptr<Tool>>& tools() const { return m_tools; }
    // The tool of that kind.
    Tool& find(ToolKind kind) const;

    Tool& current() const { return *m_current; }
    ToolKind tool() const { return m_current->kind(); }
    // A tool that cannot be chosen now (the stamp without a block) leaves
    // the tool as it is.
    void setTool(ToolKind kind);

    // The gesture a press starts. Whatever the tool, the right button picks
    // and Shift with the left button fills, as they always did; otherwise the
    // left button uses the current tool. None for other buttons.
    Gesture* gestureFor(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const;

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
    const std::optional<CellBlock>& stamp() const;
    void setStamp(CellBlock block);

signals:
    void toolChanged(mapsmith::ToolKind tool);
    void selectionChanged();
    void stampChanged();
    // A line for the map maker about what a gesture did (or why it did
    // nothing); paintedNothing besides it when a gesture painted nothing
    // because the brush belongs to the other layer.
    void notice(const QString& text);
    void paintedNothing(const QString& text);

private:
    Tool& add(std::unique_ptr<Tool> tool);
    void wire(Gesture& gesture);

    MapDocument& m_document;
    std::vector<std::unique_ptr<Tool>> m_tools;
    Tool* m_current = nullptr;
    // The classic buttons' gestures besides the current tool.
    std::unique_ptr<FillTool> m_fill;
    Tool* m_pick = nullptr;
    StampTool* m_stamp = nullptr;
    std::optional<QRect> m_selection;
};

} // namespace mapsmith
