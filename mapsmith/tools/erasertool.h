#pragma once
// The eraser: a stroke that gives every cell it enters the fresh map's
// value on the layer being edited (background "2", thing "0"); one drag is
// one step, "擦除".
#include "tools/tool.h"

namespace mapsmith {

class EraserTool : public StrokeTool {
public:
    using StrokeTool::StrokeTool;
    bool byPlace() const override { return true; }

    ToolKind kind() const override { return ToolKind::Eraser; }
    QString name() const override;
    QString toolTip() const override;
    QKeySequence key() const override { return QKeySequence(Qt::Key_E); }
    QPixmap picture() const override;
    QPoint hotSpot() const override { return {10, 21}; }
    bool paintsWithBrush() const override { return false; }

protected:
    void put(int cell) override;
};

} // namespace mapsmith
