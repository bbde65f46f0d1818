#pragma once
// The rectangle: a drag spans a rectangle of cells from the pressed cell to
// the cell under the pointer, whichever way it goes; on release all of it
// takes the brush on the layer being edited, one step, "矩形".
#include "tools/tool.h"

namespace mapsmith {

class RectangleTool : public Tool {
public:
    RectangleTool(MapDocument& document, EditingState& editing);
    void press(const CellHit& hit) override;
    void enter(const CellHit& hit) override;
    void release() override;
    bool byPlace() const override { return true; }
    std::optional<QRect> area() const override;
    bool paintsWithBrush() const override { return true; }

private:
    bool m_pressed = false;
    Layer m_layer = Layer::Thing;
    int m_from = 0;
    int m_to = 0;
};

} // namespace mapsmith
