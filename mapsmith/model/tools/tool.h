#pragma once
// The map maker's tools, one object each for the editor's run: what the map
// maker knows a tool by (its name, key, picture and pointer), what the
// canvas draws for it, and its gesture on the cells. The tool box holds them
// in the strip's order; windows ask the tools, never name them one by one.
// The classic gestures every tool keeps are here too: painting (the brush),
// filling (Shift with the left button) and picking (the right button).
#include "tools/gesture.h"

#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QPoint>

#include <optional>
#include <vector>

namespace mapsmith {

// Which tool: the id commands choose a tool by (Esc the brush, a paste the
// stamp).
enum class ToolKind { Brush, Rectangle, Select, Stamp, Eraser, Pick };

// What the canvas draws over the cells for the current tool.
struct ToolPreview {
    // The cells the gesture under way covers (the rectangle being dragged).
    std::optional<QRect> outline;
    // The cell the stamp's block shows on, with its top-left cell (the
    // block is the tool box's stamp()).
    std::optional<int> stampAt;
};

// What the map maker knows a tool by.
struct ToolFace {
    ToolKind kind = ToolKind::Brush;
    // The strip's text for it, and its tooltip.
    QString name;
    QString toolTip;
    // The key that chooses it; none where only a command does (the stamp:
    // a paste).
    QKeySequence key;
    // Draws its picture: the strip's button and the pointer show the same
    // one, so the pointer tells the tool.
    QPixmap (*picture)() = nullptr;
    // Where on the picture the tool acts (the pencil's tip, the dropper's
    // tip, the corner a rectangle starts from).
    QPoint hotSpot;
};

class Tool : public Gesture {
public:
    Tool(MapDocument& document, EditingState& editing, ToolFace face);

    ToolKind kind() const { return m_face.kind; }
    const QString& name() const { return m_face.name; }
    const QString& toolTip() const { return m_face.toolTip; }
    const QKeySequence& key() const { return m_face.key; }
    QPixmap picture() const { return m_face.picture(); }
    QPoint hotSpot() const { return m_face.hotSpot; }
    // Whether it can be chosen now.
    virtual bool available() const { return true; }
    // Whether its gesture paints with the brush.
    virtual bool paintsWithBrush() const { return false; }
    // What the canvas draws for it with the pointer over the given cell
    // (none: the pointer is off the grid): by default the outline of the
    // gesture under way.
    virtual ToolPreview preview(std::optional<int> pointerCell) const;

    QIcon icon() const;
    QCursor cursor() const;
    // The pointer over the cells: the tool's own, or "not allowed" for a
    // tool that paints with the brush while the brush cannot paint the
    // edited layer.
    QCursor pointer() const;

private:
    ToolFace m_face;
    // The pointer is drawn once, at its first showing: the tool lives for
    // the editor's run and its picture never changes.
    mutable std::optional<QCursor> m_cursor;
};

// The brush: paints each cell the pointer enters, once, on the layer of the
// press; all of it one undo step. A brush of the other layer paints nothing,
// and says so.
class StrokeTool : public Tool {
public:
    StrokeTool(MapDocument& document, EditingState& editing);
    void press(const CellHit& hit) override;
    void enter(const CellHit& hit) override;
    void release() override;
    bool paintsWithBrush() const override { return true; }

protected:
    // A tool that strokes otherwise (the eraser).
    StrokeTool(MapDocument& document, EditingState& editing, ToolFace face);
    // Gives the cell its new value on the stroke's layer.
    virtual void put(int cell);
    int stroke() const { return m_stroke; }
    Layer layer() const { return m_layer; }

private:
    void paint(int cell);

    int m_stroke = 0;
    Layer m_layer = Layer::Thing;
    std::vector<bool> m_painted;
};

// Gives the region of cells holding the pressed cell's id the brush's value,
// and tells how many cells changed. No tool of the strip: Shift with the
// left button fills whatever the tool.
class FillTool : public Gesture {
public:
    using Gesture::Gesture;
    void press(const CellHit& hit) override;
};

// Makes the pressed cell's id the brush: the pick tool, and the right
// button whatever the tool.
class PickTool : public Tool {
public:
    PickTool(MapDocument& document, EditingState& editing);
    void press(const CellHit& hit) override;
};

} // namespace mapsmith
