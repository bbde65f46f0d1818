#pragma once
// The eraser: a stroke that gives every cell it enters the fresh map's
// value on the layer being edited (background "2", thing "0"); one drag is
// one step, "擦除".
#include "tools/tool.h"

namespace mapsmith {

class EraserTool : public StrokeTool {
public:
    EraserTool(MapDocument& document, EditingState& editing);
    bool byPlace() const override { return true; }
    bool paintsWithBrush() const override { return false; }

protected:
    void put(int cell) override;
};

} // namespace mapsmith
