#pragma once
// What a press on the canvas starts. The canvas finds the cell and the layer
// under the pointer (the front-most picture that takes input there) and
// hands the gesture what happens: the press, each further cell the pointer
// enters with the button held, the release. Which gesture a press starts is
// the tool box's choice (by button, modifier and the current tool); what it
// does to the map is the gesture's. A gesture object lives as long as its
// tool and starts afresh at each press.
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

class Gesture {
public:
    Gesture(MapDocument& document, EditingState& editing);
    virtual ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    virtual void press(const CellHit& hit) = 0;
    // The pointer, button held, reached another cell (or the same again).
    virtual void enter(const CellHit& hit);
    // The button is up: the gesture is over.
    virtual void release();
    // The press reached no cell (beside every picture, or beside the grid
    // for a gesture by place).
    virtual void pressBeside();

    // Whether the gesture works on the cells by their place in the grid, on
    // the layer being edited (a rectangle, a selection, a stamp, the
    // eraser), rather than on the front-most picture under the pointer
    // (painting, filling, picking). Such a gesture follows the pointer to
    // the grid's nearest cell when it leaves the grid.
    virtual bool byPlace() const { return false; }
    // The cells the gesture under way covers so far, for the canvas to
    // outline; none between gestures.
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

} // namespace mapsmith
