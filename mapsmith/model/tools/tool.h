#pragma once
// The canvas's gestures, one class each. The canvas finds the cell and the
// layer under the pointer (the front-most picture that takes input there)
// and hands the gesture what happens: the press, each further cell the
// pointer enters with the button held, the release. Which gesture a press
// starts is the canvas's choice (by button and modifier); what it does to the
// map is the gesture's.
#include "document/mapdocument.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace mapsmith {

class EditingState;

// A cell of one layer, as the pointer reaches it.
struct CellHit {
    int cell = 0;
    Layer layer = Layer::Thing;
    bool operator==(const CellHit&) const = default;
};

class Tool {
public:
    Tool(MapDocument& document, EditingState& editing);
    virtual ~Tool();
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual void press(const CellHit& hit) = 0;
    // The pointer, button held, reached another cell (or the same again).
    virtual void enter(const CellHit& hit);
    // The button is up: the gesture is over.
    virtual void release();

    // Whether the gesture works on the cells by their place in the grid, on
    // the layer being edited (a rectangle, a selection, a stamp, the
    // eraser), rather than on the front-most picture under the pointer
    // (painting, filling, picking). Such a gesture follows the pointer to
    // the grid's nearest cell when it leaves the grid.
    virtual bool byPlace() const { return false; }
    // The cells the gesture covers so far, for the canvas to outline.
    virtual std::optional<QRect> area() const { return std::nullopt; }

    // Told a line for the map maker about what the gesture did (or why it
    // did nothing).
    std::function<void(const QString& text)> onNotice;
    // Told, besides the notice, when the gesture paints nothing because the
    // brush belongs to the other layer (the canvas shows it at the pointer).
    std::function<void(const QString& text)> onPaintedNothing;

protected:
    void notice(const QString& text) const;
    // The brush does not fit the layer: says so, both ways.
    void wrongLayer(Layer layer) const;

    MapDocument& m_document;
    EditingState& m_editing;
};

// Paints each cell the pointer enters, once, on the layer of the press; all
// of it one undo step. A brush of the other layer paints nothing, and says so.
class StrokeTool : public Tool {
public:
    using Tool::Tool;
    void press(const CellHit& hit) override;
    void enter(const CellHit& hit) override;
    void release() override;

protected:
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
// and tells how many cells changed.
class FillTool : public Tool {
public:
    using Tool::Tool;
    void press(const CellHit& hit) override;
};

// Makes the pressed cell's id the brush.
class PickTool : public Tool {
public:
    using Tool::Tool;
    void press(const CellHit& hit) override;
};

} // namespace mapsmith
